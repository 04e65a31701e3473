#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kb {

// A Windows ini file as the program's settings files are kept: code page 1254
// (a UTF-8 file with a byte-order mark is read too), CRLF line ends, section and
// key names compared without regard to case, values verbatim (backslashes,
// quotes, commas and '=' stay as written; only surrounding blanks are dropped).
// Comments and lines that are neither a section nor a key are kept on rewrite
// and ignored on read. The first section of a name and the first key of a name
// within it count, as with the Windows profile routines.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // Reads the file; a missing file reads as empty. False when the file exists
    // but cannot be read: then the object is empty and must not be saved over it.
    bool load();
    // Writes the whole file atomically (a temporary file beside it, then a
    // rename), so a failed write leaves the old file as it was. False when the
    // file cannot be written; never throws for a file error.
    bool save() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Line breaks in the names or the value become spaces: they would split the line.
    void setValue(const QString& section, const QString& key, const QString& value);
    // The keys of a section with their values, in the file's order (the first
    // of a repeated key only).
    QList<std::pair<QString, QString>> entries(const QString& section) const;
    // Removes a section with its entries (the first of the name).
    void removeSection(const QString& section);

private:
    QString path_;
    QStringList lines_;
};

} // namespace kb
