#pragma once
// The Qt boundary of the codec: GBK byte strings become QString only here.
#include <QString>

#include <string>
#include <string_view>

namespace zelvo::platform {

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);

}  // namespace zelvo::platform
