// Read by the statics check's own test, never compiled: the lines marked "found" are reported.

namespace {

class Painter {
public:
    static Painter& shared();
    static void paint(QPainter& painter, const QRectF& rect);
    static QFont titleFont() { return QFont(); }
    static std::vector<QSizeF> idealSizes(const std::vector<Measure>& items)
    static QSizeF lineSize(
    static constexpr int kBound = 8;
    static inline int painted = 0;  // found
};

QCache<Key, QImage>& pictures()
{
    static QCache<Key, QImage> kept(512 * 1024);  // found
    return kept;
}

QHash<QString, QSize>& sizes()
{
    static QHash<QString, QSize> measured;  // found
    static const QHash<QString, QString> table = makeTable();
    static constexpr char kName[] = "sizes";
    static auto* made = new QHash<QString, int>;  // found
    thread_local QHash<QString, double> widths;  // found
    static Store store(first, second);  // found
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
    return measured;
}

}  // namespace
