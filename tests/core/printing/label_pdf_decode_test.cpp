// The labels that morvane-cli writes to PDF, read back by independent
// programs: the page rasterised by pdftoppm, every label's barcode by zbarimg.
#include "core/articles/article_io.h"
#include "core/printing/label_settings_file.h"
#include "external_tool.h"
#include "support/temp_workspace.h"

#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::printing;
using morvane::printing::test::runTool;

namespace {

// A crash or a timeout leaves exitCode at -1, which matches none of the exit codes the tests
// expect.
struct CliRun {
    int exitCode = -1;
    QByteArray err;
};

// The command line program, with a configuration folder of its own so no
// stored label settings of this machine take part.
CliRun cli(const QString &configHome, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MORVANE_CLI), args);
    // Two minutes at most. On timeout the run returns the default: exit code -1 and no error text.
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// A 3 x 8 sheet of 60 x 30 mm labels, 5 mm margins and gaps, Code 128 with
// the article name under the bars.
LabelSettings sheet3x8()
{
    LabelSettings s;
    s.problatt = 8;
    s.problattnebeneinander = 3;
    s.randed = s.randyed = 5;
    s.abstandx = s.abstandy = 5;
    s.breited = 60;
    s.hoched = 30;
    s.typeIndex = 7;
    s.texts[ltName].on = true;
    return s;
}

QString randomCode(QRandomGenerator &random)
{
    // Code 128 can encode each of these characters.
    static const QString chars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789-");
    QString code;
    // bounded(6) gives 0 to 5, so a code has 5 to 10 characters.
    const int length = 5 + int(random.bounded(6));
    for (int i = 0; i < length; ++i)
        code += chars[int(random.bounded(chars.size()))];
    return code;
}

TEST(LabelPdf, EveryLabelOfA3x8SheetScansInSheetOrder)
{
    morvane::test::TempWorkspace t;
    // A fixed seed gives the same codes on every run, so a failure repeats.
    QRandomGenerator random(20261213);
    QStringList expected;
    for (int i = 0; i < 24; ++i) {
        const QString code = randomCode(random);
        t.ws->articles.push_back(morvane::test::makeArticle(
            QStringLiteral("Artikel %1").arg(i), {{articles::ArtikelNr, QStringLiteral("A%1").arg(i)},
                                                  {articles::Barcode, code}}));
        // zbarimg reports each code as "CODE-128:" followed by its text. Articles are added in
        // sheet order, so the expected list follows slots 0 to 23.
        expected << QStringLiteral("CODE-128:") + code;
    }
    // The command line program reads these articles from the saved workspace through --data.
    ASSERT_EQ(articles::SaveFile(*t.ws), articles::SaveResult::Saved);
    const QString lds = t.path(QStringLiteral("bogen.lds"));
    ASSERT_TRUE(LabelSettingsFile::save(lds, sheet3x8()));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("etiketten.pdf"));

    const CliRun run = cli(out.path(), {QStringLiteral("--data"), t.dir.path(), QStringLiteral("labels"),
                                        QStringLiteral("pdf"), pdf, QStringLiteral("--lds"), lds});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // qpdf --check confirms the file's structure before anything is rasterised.
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, QStringLiteral("qpdf")).exitCode, 0);

    // Each label's cell (the label and half the gaps around it) cut from the
    // page at 300 dpi. In points a label starts at 14 + 184 column, 14 + 99
    // row (5 mm is 14 points, 60 mm 170, 30 mm 85).
    QStringList cells;
    for (int slot = 0; slot < 24; ++slot) {
        // Cell corner in points, less half of the 14-point gap, scaled to 300 dpi. For slot 4
        // (column 1, row 1), x is (14 + 184 - 7) * 300 / 72 = 795 and y is (14 + 99 - 7) * 300 /
        // 72 = 441 in integer division. Each cell is 766 by 412 dots.
        const int x = (14 + 184 * (slot % 3) - 7) * 300 / 72;
        const int y = (14 + 99 * (slot / 3) - 7) * 300 / 72;
        const QString stem = out.filePath(QStringLiteral("cell%1").arg(slot));
        const auto cut = runTool(QStringLiteral("pdftoppm"),
                                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-x"), QString::number(x),
                                  QStringLiteral("-y"), QString::number(y), QStringLiteral("-W"),
                                  QString::number(184 * 300 / 72), QStringLiteral("-H"), QString::number(99 * 300 / 72),
                                  QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem},
                                 QStringLiteral("poppler-utils"));
        ASSERT_EQ(cut.exitCode, 0) << cut.err.toStdString();
        // With -singlefile, pdftoppm writes exactly stem plus ".png".
        cells << stem + QStringLiteral(".png");
    }
    const auto read = runTool(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--nodbus"), QStringLiteral("-q")} + cells,
                              QStringLiteral("zbar-tools"));
    // zbarimg gets the cells in slot order and prints one line per decoded code; empty lines are
    // dropped.
    const QStringList decoded = QString::fromUtf8(read.out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(decoded, expected);
}

TEST(LabelPdf, RefusesWhatItCannotDoWithoutWritingAFile)
{
    morvane::test::TempWorkspace t;
    t.ws->articles.push_back(morvane::test::makeArticle(QStringLiteral("Schraube"), {{articles::ArtikelNr, QStringLiteral("S1")},
                                                                                    {articles::Barcode, QStringLiteral("123")}}));
    ASSERT_EQ(articles::SaveFile(*t.ws), articles::SaveResult::Saved);
    // Three bytes, too short to hold settings.
    morvane::test::writeAll(t.path(QStringLiteral("kaputt.lds")), "LDS");
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("e.pdf"));
    struct Case {
        QStringList options;
        int exitCode;
    };
    // An unknown article or an unreadable settings file ends with exit code 1, and a bad or
    // missing option value with 2. Either way an error is written and no PDF appears.
    const Case cases[] = {
        {{QStringLiteral("--articles"), QStringLiteral("S1,X9")}, 1},
        {{QStringLiteral("--lds"), t.path(QStringLiteral("kaputt.lds"))}, 1},
        {{QStringLiteral("--count"), QStringLiteral("0")}, 2},
        {{QStringLiteral("--skip"), QStringLiteral("x")}, 2},
        {{QStringLiteral("--field"), QStringLiteral("name")}, 2},
        {{QStringLiteral("--count")}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const CliRun run = cli(out.path(), QStringList{QStringLiteral("--data"), t.dir.path(), QStringLiteral("labels"),
                                                       QStringLiteral("pdf"), pdf} + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A valid run to the same path then succeeds, so the refusals above came from the options and
    // not from the output folder.
    const CliRun run = cli(out.path(), {QStringLiteral("--data"), t.dir.path(), QStringLiteral("labels"),
                                        QStringLiteral("pdf"), pdf, QStringLiteral("--articles"), QStringLiteral("S1"),
                                        QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--field"),
                                        QStringLiteral("number")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
