// The text table that defines it: not reported.
    {u"cards.uncategorized", u"Uncategorized", u"Tanpa Kategori"},
