#pragma once

#include <QLabel>

namespace kb {

// A caption label with a name of its own, so that the form's translation
// finds it (unnamed components are never translated).
inline QLabel* namedLabel(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace kb
