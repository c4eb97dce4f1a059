/*
 * Builds a tag whose item identifier is its branch's path plus its name.
 */
#include "opcserver/CMeterTag.h"

#include "opcserver/CTagBranch.h"

CMeterTag::CMeterTag(std::string name, const CTagBranch& branch, VARTYPE nativeType)
    : m_strName(std::move(name)), m_strItemId(branch.GetPath() + m_strName) {
    m_nativeDataType = nativeType;
}
