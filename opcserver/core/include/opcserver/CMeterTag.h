#pragma once
// One published flow of a meter: its name in the branch and its full identifier.
#include <string>

#include "opctoolkit/CTag.h"

class CTagBranch;

class CMeterTag : public CTag {
  public:
    CMeterTag(std::string name, const CTagBranch& branch, VARTYPE nativeType);

    const std::string& Name() const { return m_strName; }
    const std::string& ItemId() const { return m_strItemId; }

  private:
    std::string m_strName;
    std::string m_strItemId;
};
