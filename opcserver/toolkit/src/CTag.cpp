/*
 * Counts references: the Release that brings the count to zero deletes the object.
 */
#include "opctoolkit/CTag.h"

long CTag::AddRef() {
    return ++m_references;
}

long CTag::Release() {
    const long left = --m_references;
    if (left == 0)
        delete this;
    return left;
}
