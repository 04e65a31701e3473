/*
 * Supplies the Turkish, case-insensitive text rules the database uses: an ICU collator for
 * ordering, upper, lower and fold for the dotted and dotless i, and a LIKE matcher over folded
 * text. registerTurkishText installs collate as the text collation and replaces SQLite's like
 * function with likeFunction. collate trims trailing blanks and tries cheap paths first: byte
 * equality, then comparePlain for texts of only ASCII digits and letters, and only then the
 * collator.
 */
#include "db/embedded/TurkishText.h"

#include "db/Engine.h"
#include "db/tsql/Emitter.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace kb::db::embedded::turkish {
namespace {

constexpr char16_t kDottedCapitalI = u'\u0130';
constexpr char16_t kDotlessSmallI = u'\u0131';

// The collator is immutable once set up, and ICU allows concurrent use of it.
UCollator* collator()
{
    // The collator is built once, on first use, through the thread-safe static initialiser. It is
    // nullptr when ICU cannot open the Turkish rules, which available() reports. Secondary
    // strength ignores case but not accents.
    static UCollator* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("tr", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return instance;
}

QChar foldChar(QChar c)
{
    // Turkish pairs i with İ and ı with I, so these two are mapped by hand before the general
    // upper-casing. Each unit maps to one unit, so lengths stay equal.
    if (c == u'i')
        return QChar(kDottedCapitalI);
    if (c == QChar(kDotlessSmallI))
        return QChar(u'I');
    return c.toUpper();
}

int compareChars(QChar a, QChar b)
{
    // Orders single UTF-16 units with the collator; bracket ranges use this.
    const UChar left = a.unicode();
    const UChar right = b.unicode();
    return ucol_strcoll(collator(), &left, 1, &right, 1);
}

// Matches one bracket class at pattern[pos] (just after "["); moves pos past "]".
bool matchClass(const QString& pattern, qsizetype& pos, QChar c)
{
    bool negated = false;
    if (pos < pattern.size() && pattern.at(pos) == u'^') {
        negated = true;
        ++pos;
    }
    bool matched = false;
    while (pos < pattern.size() && pattern.at(pos) != u']') {
        const QChar low = pattern.at(pos);
        // A '-' just before ']' is literal, not a range.
        if (pos + 2 < pattern.size() && pattern.at(pos + 1) == u'-' && pattern.at(pos + 2) != u']') {
            const QChar high = pattern.at(pos + 2);
            // Range ends are compared with the collator, so [a-c] follows Turkish order rather
            // than code points.
            if (compareChars(c, low) >= 0 && compareChars(c, high) <= 0)
                matched = true;
            pos += 3;
        } else {
            // Single characters match only when exactly equal. Because like folds both text and
            // pattern first, this still ignores case.
            if (low == c)
                matched = true;
            ++pos;
        }
    }
    ++pos;  // ]
    return matched != negated;
}

bool likeFrom(const QString& text, qsizetype t, const QString& pattern, qsizetype p, QChar escape)
{
    while (p < pattern.size()) {
        const QChar pc = pattern.at(p);
        // The escape makes the next pattern character literal; an escape as the last pattern
        // character is matched as an ordinary one.
        if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
            if (t >= text.size() || text.at(t) != pattern.at(p + 1))
                return false;
            p += 2;
            ++t;
        } else if (pc == u'%') {
            // A run of % acts as one. A trailing % matches any rest; otherwise each later text
            // position is tried in turn.
            while (p < pattern.size() && pattern.at(p) == u'%')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = t; k <= text.size(); ++k)
                if (likeFrom(text, k, pattern, p, escape))
                    return true;
            return false;
        } else if (pc == u'_') {
            if (t >= text.size())
                return false;
            ++p;
            ++t;
        } else if (pc == u'[' && pattern.indexOf(u']', p + 1) > p + 1) {
            if (t >= text.size())
                return false;
            ++p;
            if (!matchClass(pattern, p, text.at(t)))
                return false;
            ++t;
        } else {
            if (t >= text.size() || text.at(t) != pc)
                return false;
            ++p;
            ++t;
        }
    }
    // The whole text must be used up, so 'ab' does not match the pattern 'a'.
    return t == text.size();
}

} // namespace

bool available() { return collator() != nullptr; }

QString upper(const QString& text)
{
    QString result = text;
    // i becomes İ before toUpper, so 'istanbul' gives 'İSTANBUL'.
    result.replace(u'i', QChar(kDottedCapitalI));
    return result.toUpper();
}

QString lower(const QString& text)
{
    QString result = text;
    result.replace(u'I', QChar(kDotlessSmallI));
    result.replace(QChar(kDottedCapitalI), u'i');
    return result.toLower();
}

QString fold(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = foldChar(c);
    return result;
}

namespace {

// Digits and plain letters as the Turkish collation orders them at the
// database's strength: digits before letters, case ignored, the capital "I"
// being the dotless letter before "i", the dotted one. 0 for any other byte.
int plainWeight(unsigned char c)
{
    // Digits weigh 1 to 10. Letters weigh 20 plus twice their index, with case dropped, and 'i'
    // weighs one above 'I': H is 34, I 36, i 37, J 38.
    if (c >= '0' && c <= '9')
        return 1 + (c - '0');
    if (c == 'i')
        return 20 + ('I' - 'A') * 2 + 1;
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return 20 + (c - 'A') * 2;
    return 0;
}

// Room numbers, codes and such need no collator: -2 when a text holds
// anything but digits and plain letters.
int comparePlain(const char* a, int aLength, const char* b, int bLength)
{
    // Scanning continues after the first difference, because any byte without a weight, such as a
    // UTF-8 lead byte, still sends the pair to the collator. For example, "A10" against "a2" first
    // differs at '1' (2) against '2' (3), giving -1, so texts compare by character, not as
    // numbers.
    const int common = std::min(aLength, bLength);
    int order = 0;
    for (int i = 0; i < common; ++i) {
        const int x = plainWeight(static_cast<unsigned char>(a[i]));
        const int y = plainWeight(static_cast<unsigned char>(b[i]));
        if (x == 0 || y == 0)
            return -2;
        if (order == 0 && x != y)
            order = x < y ? -1 : 1;
    }
    for (int i = common; i < aLength; ++i)
        if (plainWeight(static_cast<unsigned char>(a[i])) == 0)
            return -2;
    for (int i = common; i < bLength; ++i)
        if (plainWeight(static_cast<unsigned char>(b[i])) == 0)
            return -2;
    if (order != 0)
        return order;
    // When the texts are equal up to the shorter length, the shorter sorts first.
    return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
}

} // namespace

int compare(const char* a, int aLength, const char* b, int bLength)
{
    const int plain = comparePlain(a, aLength, b, bLength);
    return plain != -2 ? plain : compareWithCollator(a, aLength, b, bLength);
}

int compareWithCollator(const char* a, int aLength, const char* b, int bLength)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator(), a, aLength, b, bLength, &status);
    // If ICU reports an error, byte order decides, with the shorter text first on a tie.
    if (U_FAILURE(status)) {
        const int common = std::min(aLength, bLength);
        const int bytes = std::memcmp(a, b, size_t(common));
        return bytes != 0 ? bytes : aLength - bLength;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool like(const QString& text, const QString& pattern, QChar escape)
{
    // Text, pattern and escape are all folded so that matching ignores case; a null escape stays
    // null.
    return likeFrom(fold(text), 0, fold(pattern), 0, escape.isNull() ? escape : foldChar(escape));
}

} // namespace kb::db::embedded::turkish

namespace kb::db::embedded {
namespace {

// Trailing blanks do not count, as SQL Server pads the shorter text.
int withoutTrailingBlanks(const char* text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    const auto* left = static_cast<const char*>(a);
    const auto* right = static_cast<const char*>(b);
    // For example, 'ab ' and 'ab' both become length 2 and compare equal.
    aLength = withoutTrailingBlanks(left, aLength);
    bLength = withoutTrailingBlanks(right, bLength);
    // The common cases of a list filter ("<> ''", a value equal to itself)
    // need no collator.
    if (aLength == 0 || bLength == 0)
        return aLength - bLength;
    if (aLength == bLength && std::memcmp(left, right, size_t(aLength)) == 0)
        return 0;
    return turkish::compare(left, aLength, right, bLength);
}

QString textArgument(sqlite3_value* value)
{
    // Reads the value as UTF-8 using its byte length, so the text is not cut at an embedded zero
    // byte.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArgument(argv[2]);
        // The escape must be exactly one UTF-16 unit, or the query fails with this error.
        if (e.size() != 1) {
            sqlite3_result_error(context, "The escape character must be a single character.", -1);
            return;
        }
        escape = e.at(0);
    }
    // like(pattern, text): SQLite hands the pattern first.
    sqlite3_result_int(context, turkish::like(textArgument(argv[1]), textArgument(argv[0]), escape) ? 1 : 0);
}

} // namespace

void registerTurkishText(sqlite3* db)
{
    const QByteArray name = tsql::kTextCollation.toUtf8();
    // Registration throws if ICU has no Turkish collator or SQLite rejects the collation. The like
    // overrides that follow make SQLite's LIKE operator use turkish::like for two and three
    // arguments.
    if (!turkish::available()
        || sqlite3_create_collation(db, name.constData(), SQLITE_UTF8, nullptr, &collate) != SQLITE_OK)
        throw SqlError(QStringLiteral("Cannot register the Turkish collation"));
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &likeFunction, nullptr, nullptr);
}

} // namespace kb::db::embedded
