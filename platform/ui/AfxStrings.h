// The framework's own texts: status-bar prompts and tooltips of the standard commands
// ("prompt\ntooltip"), the idle text, the indicators and the framework's messages.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QString>

#include <map>

namespace platform {

constexpr UINT AFX_IDP_PARSE_REAL = 61704;
constexpr UINT AFX_IDP_PARSE_INT = 61703;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61705;
constexpr UINT AFX_IDP_PARSE_UINT = 61706;
constexpr UINT AFX_IDS_OPENFILE = 61441;
constexpr UINT AFX_IDS_SAVEFILE = 61442;
constexpr UINT AFX_IDS_ALLFILTER = 61443;
constexpr UINT AFX_IDS_UNTITLED = 61444;
constexpr UINT AFX_IDS_MRU_EMPTY = 61445;
constexpr UINT AFX_IDS_NEW_TYPE = 61446;

const std::map<UINT, QString> &AfxFrameworkStrings();

// The part of a "prompt\ntooltip" string before the first "\n" (index 0) or after it (1).
QString AfxExtractSubString(const QString &text, int index);

} // namespace platform
