#pragma once

#include <QString>

// The maker's addresses, handed to the desktop's browser and never fetched
// by the program itself.
namespace app::links {
inline const QString siteName = QStringLiteral("korvane.example");
inline const QString site = QStringLiteral("https://korvane.example/");
inline const QString downloads = QStringLiteral("https://korvane.example/downloads");
inline const QString videoChannel = QStringLiteral("https://korvane.example/videos");
inline const QString socialFirst = QStringLiteral("https://korvane.example/social/news");
inline const QString socialSecond = QStringLiteral("https://korvane.example/social/community");
inline const QString socialThird = QStringLiteral("https://korvane.example/social/blog");
inline const QString contact = QStringLiteral("https://korvane.example/contact");
}  // namespace app::links
