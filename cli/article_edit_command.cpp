/*
 * Carries out the two article edits a script can make: creating one article, or deleting every
 * article with a given number, through the same editor and delete routine the dialogs use.
 * runArticleEditCommand dispatches on the first word. create parses its options, reads the list,
 * starts a draft with beginCreate, fills it, confirms its number and commits it. remove collects
 * the matching rows and hands them to deleteArticles. Both install a CommandLineAnswers prompter
 * on the workspace before the list is read, so every later question is answered from the command
 * line or the console; exit code 0 means done, 1 a refused or failed edit, 2 bad usage.
 */
#include "cli/article_edit_command.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_io.h"
#include "core/articles/article_numbers.h"
#include "core/articles/field_update.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

// One stderr stream shared by every error message in this file; as a function-local static it is
// built on first use.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Whoever typed the command already answered the dialog's questions: the
// delete question with the command itself, the duplicate-number question
// with --allow-duplicate-number. Everything else goes to the console.
class CommandLineAnswers final : public base::Prompter {
public:
    CommandLineAnswers(base::Prompter &console, bool allowDuplicateNumber)
        : console_(console), allowDuplicate_(allowDuplicateNumber)
    {
    }
    void inform(const base::Message &message) override { console_.inform(message); }
    base::Answer ask(const base::Message &message, base::Buttons buttons) override
    {
        // Message 14 always gets Yes, because typing the command counts as the answer.
        if (message.number == 14)
            return base::Answer::Yes;
        // Message 37 gets Yes only with --allow-duplicate-number. Without the flag, the refusal is
        // explained on stderr first, so a script learns which flag gets past it.
        if (message.number == 37) {
            if (!allowDuplicate_)
                err() << "another article has this number; --allow-duplicate-number creates it anyway\n";
            return allowDuplicate_ ? base::Answer::Yes : base::Answer::No;
        }
        // Any other question is left to the console prompter.
        return console_.ask(message, buttons);
    }
    std::optional<QString> askText(const base::Message &message, const QString &preset) override
    {
        return console_.askText(message, preset);
    }

private:
    // Held by reference, so the console must outlive this object; in create and remove it lives on
    // the stack next to the workspace that points at it.
    base::Prompter &console_;
    bool allowDuplicate_;
};

// Maps an edit result to the exit code: 0 for Created, Saved and Deleted, 1 for all others. Four
// of the failures print a reason on stderr; Cancelled and IoError print nothing here.
int resultCode(articles::EditResult result)
{
    switch (result) {
    case articles::EditResult::Created:
    case articles::EditResult::Saved:
    case articles::EditResult::Deleted:
        return 0;
    case articles::EditResult::AccessRefused:
        err() << "another workstation is changing the data\n";
        return 1;
    case articles::EditResult::NotPermitted:
        err() << "not allowed by the administrator's settings\n";
        return 1;
    case articles::EditResult::NothingSelected:
        err() << "no such article\n";
        return 1;
    case articles::EditResult::Invalid:
        err() << "an article needs a name\n";
        return 1;
    case articles::EditResult::Cancelled:
        return 1;
    case articles::EditResult::IoError:
        return 1;
    }
    // Reached only if result holds a value outside the listed cases.
    return 1;
}

// The list as the file holds it. An unreadable file or a refused read has
// said so already (messages 13 and 42): nothing further is reported.
bool readList(app::Workspace &ws)
{
    // LoadOptions runs first, so the workspace holds its options when OpenFile reads the list.
    settings::OptionsStore::LoadOptions(ws);
    const articles::ReadResult read = articles::OpenFile(ws);
    // Missing counts as success, so a first article can be created where no article file exists
    // yet.
    return read == articles::ReadResult::Read || read == articles::ReadResult::Missing;
}

int create(CliContext &context, const QStringList &args)
{
    // The name is the second word and must not look like an option. For example, "new --number 5"
    // is a usage error rather than an article named "--number".
    if (args.size() < 2 || args[1].isEmpty() || args[1].startsWith(QStringLiteral("--"))) {
        err() << "usage: articles new NAME [--number N] [--barcode B] [--field FIELD=VALUE ...] "
                 "[--auto-number] [--free-ean 8|13] [--allow-duplicate-number]\n";
        return 2;
    }
    articles::EditingOptions options;
    std::optional<QString> number, barcode;
    std::vector<std::pair<int, QString>> fields;
    bool allowDuplicate = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that needs a value but comes last fails this test and falls through to the
        // unknown-option error below; a trailing --barcode is one example.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--number") && hasValue) {
            number = args[++i];
        } else if (a == QLatin1String("--barcode") && hasValue) {
            barcode = args[++i];
        } else if (a == QLatin1String("--field") && hasValue) {
            const QString assignment = args[++i];
            const qsizetype eq = assignment.indexOf(u'=');
            // eq > 0 demands a field name before the '=', so "=5" and a word without '=' are both
            // rejected. The value after '=' may be empty.
            const auto field = eq > 0 ? articles::fieldFromText(assignment.left(eq)) : std::nullopt;
            if (!field) {
                err() << "unknown field in " << assignment << "\n";
                return 2;
            }
            fields.emplace_back(*field, assignment.mid(eq + 1));
        } else if (a == QLatin1String("--auto-number")) {
            options.autoNumberOnCreate = true;
        } else if (a == QLatin1String("--free-ean") && hasValue) {
            const QString kind = args[++i];
            if (kind == QLatin1String("8"))
                options.barcodePreset = articles::BarcodePreset::FreeEan8;
            else if (kind == QLatin1String("13"))
                options.barcodePreset = articles::BarcodePreset::FreeEan13;
            else {
                err() << "--free-ean takes 8 or 13\n";
                return 2;
            }
        } else if (a == QLatin1String("--allow-duplicate-number")) {
            allowDuplicate = true;
        } else {
            err() << "unknown option " << a << "\n";
            return 2;
        }
    }

    auto ws = context.workspace();
    CommandLineAnswers answers(context.prompter, allowDuplicate);
    // The prompter is swapped in before the list is read, so messages raised by reading and by the
    // editor pass through the command-line answers.
    ws->prompter = &answers;
    if (!readList(*ws))
        return 1;
    settings::Session session;  // a script works as nobody in particular
    articles::ArticleEditor editor(*ws, session);
    articles::Article draft;
    // beginCreate prepares the draft under the given options (auto-number, barcode preset). Any
    // result other than Created ends the command with that result's exit code.
    const articles::EditResult begun = editor.beginCreate(options, draft);
    if (begun != articles::EditResult::Created)
        return resultCode(begun);
    // Command-line values are set after beginCreate, so they replace what it put in the draft.
    // --field assignments are applied last, after --number and --barcode.
    draft.name = args[1];
    if (number)
        draft.setField(articles::ArtikelNr, *number);
    if (barcode)
        draft.setField(articles::Barcode, *barcode);
    for (const auto &[field, value] : fields)
        draft.setField(field, value);
    // confirmNumber is where the duplicate-number question can arise. If it refuses, the edit
    // begun above is cancelled before exiting with 1.
    if (!editor.confirmNumber(draft)) {
        editor.cancel();
        return 1;
    }
    const articles::EditResult result = editor.commit(draft, false);
    if (result == articles::EditResult::Created) {
        // editor.row() gives the new article's row in ws->articles. Its number and barcode are
        // printed tab-separated, so a script can read back what auto-number or the free-EAN preset
        // chose.
        const articles::Article &created = ws->articles[std::size_t(editor.row())];
        QTextStream(stdout) << articles::GetFirstartnr(created.field(articles::ArtikelNr)) << "\t"
                            << created.field(articles::Barcode) << "\n";
    }
    return resultCode(result);
}

int remove(CliContext &context, const QStringList &args)
{
    // Exactly one number is accepted; extra words are a usage error.
    if (args.size() != 2 || args[1].isEmpty()) {
        err() << "usage: articles delete NUMBER\n";
        return 2;
    }
    auto ws = context.workspace();
    CommandLineAnswers answers(context.prompter, false);
    ws->prompter = &answers;
    if (!readList(*ws))
        return 1;
    std::vector<int> rows;
    // Every article whose number passes checkartnr is collected, so several rows can be deleted in
    // one call.
    for (std::size_t i = 0; i < ws->articles.size(); ++i) {
        if (articles::checkartnr(ws->articles[i].field(articles::ArtikelNr), args[1]))
            rows.push_back(int(i));
    }
    if (rows.empty()) {
        err() << "no article with number " << args[1] << "\n";
        return 1;
    }
    settings::Session session;
    // All matching rows are passed together, with the first of them as the last argument; on
    // success out.count is printed.
    const articles::DeleteOutcome out = articles::deleteArticles(*ws, session, rows, rows.front());
    if (out.result == articles::EditResult::Deleted)
        QTextStream(stdout) << out.count << "\n";
    return resultCode(out.result);
}

}  // namespace

// Both handlers receive the full list with the verb still at index 0, which is why NAME and NUMBER
// are read from args[1].
int runArticleEditCommand(CliContext &context, const QStringList &args)
{
    if (args.value(0) == QLatin1String("new"))
        return create(context, args);
    if (args.value(0) == QLatin1String("delete"))
        return remove(context, args);
    err() << "usage: articles new NAME ... | articles delete NUMBER\n";
    return 2;
}

}  // namespace morvane::cli
