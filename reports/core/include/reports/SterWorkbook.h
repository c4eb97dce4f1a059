#pragma once
// The sterilisation export into a new Excel workbook at a path. A workbook that cannot be
// created, a refused row or a failed close fail the export; a failed export leaves no partial
// file and an older file at the path as it was. A cancel keeps the rows written.
#include <functional>
#include <string>

#include "reports/SterRows.h"

SterExportResult ExportSterWorkbook(const SterExportJob& job, const std::string& path,
                                    CCancelEvent& cancel,
                                    const std::function<void(long)>& progress);
