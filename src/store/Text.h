#pragma once

#include <QString>

namespace store {

// Removes every leading and trailing character whose code is 32 or less.
QString trimmed(const QString& text);
bool isBlank(const QString& text);

// Overwrites the text's characters with zeros, then empties it. A text that
// shares its characters with another gets a copy of its own first, so every
// holder of a secret must be wiped.
void wipeText(QString& text);

// Delphi's StrToInt as stored ids need it: optional blanks are not allowed
// here (callers trim), a sign is; throws ConversionError otherwise.
int toInt(const QString& text);

// Cuts a text into lines of `width` characters joined by CR LF; a text whose
// length is an exact multiple of width ends in CR LF.
QString wrapText(const QString& text, int width);

// `length` characters drawn uniformly and independently from `alphabet`
// with the operating system's strong random source.
QString randomText(const QString& alphabet, int length);

}  // namespace store
