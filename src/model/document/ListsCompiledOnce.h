#pragma once

#include <QtCore/QList>

// The lists of the document's records are compiled once, in the model library (ListsCompiledOnce.cpp),
// instead of in every batch that copies, compares or destroys a document: a record's header declares
// its list so, after the record. An unoptimised build calls these members; an optimised one still
// inlines them where it would have.
//
// ListsCompiledOnce.cpp is compiled alone and without these declarations: GCC leaves out of an
// explicit instantiation the constexpr members that a declaration before it named extern.
#ifndef PENNROOK_LISTS_COMPILED_HERE
#define PENNROOK_LIST_COMPILED_ONCE(T)                     \
    extern template class QList<T>;                        \
    extern template struct QArrayDataPointer<T>;           \
    extern template struct QTypedArrayData<T>;             \
    extern template struct QtPrivate::QGenericArrayOps<T>; \
    extern template struct QtPrivate::QCommonArrayOps<T>
#else
#define PENNROOK_LIST_COMPILED_ONCE(T) static_assert(true)
#endif

#define PENNROOK_LIST_COMPILED_HERE(T)              \
    template class QList<T>;                        \
    template struct QArrayDataPointer<T>;           \
    template struct QTypedArrayData<T>;             \
    template struct QtPrivate::QGenericArrayOps<T>; \
    template struct QtPrivate::QCommonArrayOps<T>
