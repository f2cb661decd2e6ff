// The window's names of OpenCC's conversions, in the order the 中文 page and the
// list's 标签简繁转换 menu show them.
#pragma once

#include <QString>
#include <vector>

#include "core/chinese_script.h"

struct ScriptConversionName {
  QString Caption;
  core::ScriptConversion Conversion;
};

const std::vector<ScriptConversionName>& ScriptConversionNames();
