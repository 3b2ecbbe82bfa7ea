#pragma once
// Colour names as the collection file keeps them: single-byte characters
// with line breaks as carriage return and line feed, the form the
// collection files have always had.

#include <QString>
#include <string>

namespace velmora {

// A stored name as text for an edit; line breaks become '\n'.
QString NameToText(const std::string& name);

// An edited text as a stored name; characters without a single-byte form
// become '?'.
std::string TextToName(const QString& text);

// The name up to its first line break, cut to `maxLength` characters.
QString FirstLineOfName(const std::string& name, int maxLength);

}  // namespace velmora
