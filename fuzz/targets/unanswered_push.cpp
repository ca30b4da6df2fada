// The file beside the cache file that keeps a push whose answer never came. Whatever its bytes,
// they read as a push (a push of some base that changed anything when they do not read), and the
// push read writes and reads back as itself, so that keeping it again never narrows the doubt it
// stands for; its file, read from the disk, says the same as its bytes.
//
// Then the mark is damaged as the input's first byte says (its bytes as they are, a cut of the mark
// a push really left, no file, a link, a folder, a file past its bound) and a refused push of the
// desk's is merged with it, as the store does: a bill the desk added offline ("D-k"), a bill both
// had that the desk edited and the laptop deleted ("old"), and the laptop's own new bill ("L-k").
// Whatever the damage, no bill is asked about as deleted elsewhere unless the laptop deleted it,
// the merge keeps every edit of the desk's, and the answer that keeps the server's side keeps
// "D-k" too unless a mark that reads names it as sent on the desk's revision.

#include "FuzzSupport.h"

#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "store/CacheFile.h"
#include "store/InDoubtMerge.h"
#include "store/UnansweredPushFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

using model::AppData;
using Kind = model::MergeCollision::Kind;

model::Bill bill(const char* id, double amount)
{
    model::Bill b;
    b.id = QString::fromLatin1(id);
    b.name = b.id;
    b.category = QStringLiteral("utilities");
    b.amount = amount;
    b.dueDay = 5;
    return b;
}

struct Scene {
    AppData base = AppData::empty().withBills({bill("rent", 100), bill("old", 50)});
    AppData desk = AppData::empty().withBills({bill("rent", 100), bill("old", 75), bill("D-k", 10)});
    AppData laptop = AppData::empty().withBills({bill("rent", 100), bill("L-k", 20)});
    QString own = QStringLiteral("r1");
    // What the desk's push of its edits left, as it writes it.
    QByteArray sentMark = store::encodeUnansweredPush(
        {own, QSet<std::pair<QString, QString>>{{QStringLiteral("bills"), QStringLiteral("D-k")},
                                                {QStringLiteral("bills"), QStringLiteral("old")}}});
};

const model::Bill* billOf(const AppData& d, const char* id)
{
    const auto at = std::ranges::find_if(d.bills, [id](const model::Bill& b) { return b.id == QLatin1String(id); });
    return at == d.bills.cend() ? nullptr : &*at;
}

enum class Damage { asItIs, cutMark, missing, link, folder, pastItsBound, count };

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(unanswered_push)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const store::UnansweredPush push = store::decodeUnansweredPush(bytes);
    const QByteArray encoded = store::encodeUnansweredPush(push);
    PENNROOK_FUZZ_CHECK(store::decodeUnansweredPush(encoded) == push);
    // Written once, the same push is written the same way.
    PENNROOK_FUZZ_CHECK(store::encodeUnansweredPush(store::decodeUnansweredPush(encoded)) == encoded);

    static const Scene scene;
    const QString folder = fuzz::emptyFolder();
    const QString path = store::unansweredPushPathFor(QDir(folder).filePath(store::kCacheFileName));
    const QString other = QDir(folder).filePath(QStringLiteral("other.json"));
    QDir(path).removeRecursively();
    QFile::remove(path);
    // '{' opens every mark, and picks its bytes as they are.
    const auto damage = Damage(size == 0 ? 0 : (data[0] + 3) % int(Damage::count));
    std::optional<store::UnansweredPush> expected;
    switch (damage) {
        case Damage::asItIs:
            fuzz::writeFile(path, bytes);
            expected = qint64(size) <= store::kUnansweredPushReadLimit ? push : store::UnansweredPush{};
            break;
        case Damage::cutMark: {
            const QByteArray cut = scene.sentMark.left(qsizetype(size % size_t(scene.sentMark.size() + 1)));
            fuzz::writeFile(path, cut);
            expected = store::decodeUnansweredPush(cut);
            break;
        }
        case Damage::missing: break;
        case Damage::link:
            // Another file never stands for the mark, not even one that names "D-k" as sent.
            fuzz::writeFile(other, size % 2 ? scene.sentMark : bytes);
            if (!QFile::link(other, path)) fuzz::fail("cannot make the link");
            expected = store::UnansweredPush{};
            break;
        case Damage::folder:
            if (!QDir().mkdir(path)) fuzz::fail("cannot make the folder");
            expected = store::UnansweredPush{};
            break;
        case Damage::pastItsBound: {
            const QByteArray padded = bytes + QByteArray(qsizetype(store::kUnansweredPushReadLimit) + 1 - qsizetype(size), ' ');
            fuzz::writeFile(path, padded);
            expected = store::UnansweredPush{};
            break;
        }
        case Damage::count: break;
    }
    const std::optional<store::UnansweredPush> read = store::readUnansweredPush(path);
    PENNROOK_FUZZ_CHECK(read == expected);

    // The refused push merged with what the mark says, as the store merges it.
    store::PushDoubt doubt;
    if (read && read->isOn(model::SyncRevisions{scene.own, std::nullopt})) doubt = read->changed;
    const store::InDoubtMerge merge =
        store::mergedInDoubt(scene.base, scene.desk, scene.laptop, doubt, model::calendar::Clock::system());
    for (const auto& c : merge.merged.collisions) {
        if (c.at.kind != Kind::changedMineRemovedTheirs || c.notOnServer) continue;
        // Asked about as deleted elsewhere: the laptop deleted it.
        PENNROOK_FUZZ_CHECK(c.list == QLatin1String("bills") && c.recordId == QLatin1String("old"));
    }
    // Kept meanwhile: every edit of the desk's, and the laptop's bill.
    const AppData& kept = merge.merged.document;
    PENNROOK_FUZZ_CHECK(billOf(kept, "D-k") && billOf(kept, "L-k"));
    PENNROOK_FUZZ_CHECK(billOf(kept, "old") && billOf(kept, "old")->amount == 75);
    // The answer that keeps the server's side where they collide.
    const AppData discarded = model::sync::mergedDocuments(merge.discardBase, kept, scene.laptop, model::MergeSide::theirs,
                                                           model::calendar::Clock::system())
                                  .document;
    PENNROOK_FUZZ_CHECK(billOf(discarded, "L-k"));
    const bool namedAsSent = doubt && *doubt && (*doubt)->contains({QStringLiteral("bills"), QStringLiteral("D-k")});
    PENNROOK_FUZZ_CHECK(namedAsSent || billOf(discarded, "D-k"));
    return 0;
}
