#pragma once
// The charts' view of the temporary acquisition file. The poll thread stores the channel
// totals in the file's channel records under the values mutex, so every header write the
// charts cause (a channel switched on the strip, a unit text rewritten when it is read) takes
// that mutex too.
#include <memory>
#include <string>

#include "charts/CQFileSource.h"

class CAcqEngine;

class CRealtimeSource : public CQFileSource {
  public:
    explicit CRealtimeSource(std::unique_ptr<CQFile> file) : CQFileSource(std::move(file)) {}

    // The engine whose values mutex guards the header; it acquires into this file.
    void SetEngine(CAcqEngine* engine) { m_engine = engine; }

    std::string GetUnitText(int ch) const override;
    bool WriteHeader() override;

  private:
    CAcqEngine* m_engine = nullptr;
};
