#pragma once
// Page templates: HTML files in the program's resource (and a head of the user's own) with named
// places "{{name}}" (lower-case letters, digits, "_"), filled in one pass. "{{" never occurs in
// our markup or style sheets, so a place cannot be mistaken for page content.

#include <QHash>
#include <QString>

namespace kelvo
{

// A value for a place, escaped for where it goes: a value can only be made through one of these,
// so nothing reaches a page unescaped by oversight.
class Vorlagenwert
{
public:
    // Text between tags.
    static Vorlagenwert text(const QString& s);
    // The value of a quoted attribute.
    static Vorlagenwert attribut(const QString& s);
    // A relative link to a file (href, src).
    static Vorlagenwert verweis(const QString& s);
    // Markup as it is: what the program made itself, and the title and date the user typed for
    // the page (they may hold markup of the user's).
    static Vorlagenwert markup(const QString& s);
    // A number in decimal.
    static Vorlagenwert zahl(qint64 n);

    const QString& html() const { return m_html; }

private:
    explicit Vorlagenwert(QString html) : m_html(std::move(html)) {}
    QString m_html;
};

using Vorlagenwerte = QHash<QString, Vorlagenwert>;

// The template with every known place replaced by its value. A place of no value (a head of the
// user's may hold places of another program) and every "{{" that opens no place stay as they
// are; a value is never searched for places itself.
QString vorlageFuellen(QStringView vorlage, const Vorlagenwerte& werte);

// The template ":/vorlagen/<name>.html" of the resource (UTF-8, its bytes as they are: CR LF
// line ends, no line end after the last line). Empty for an unknown name.
QString vorlageLaden(const QString& name);

} // namespace kelvo
