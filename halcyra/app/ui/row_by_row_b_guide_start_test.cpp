// The user guide's worked examples, as the help window shows them to a user with a fresh home:
// the chart "Ulm Example" they use is one the user makes, so wherever a page names it, it leads to
// the Chart > New example that makes it, and the examples that need it kept in a chart file (Open,
// and the first example of each other page) say to save it first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <string>

#include "tests/test_support.h"

namespace hy {
namespace {

QString GuidePage(const char* name) {
  QFile file(QString::fromStdString(test::SourceDataDir()) + "help/" + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return QString::fromUtf8(file.readAll());
}

// The paragraph (<p> ... </p>) that holds position `at`.
QString ParagraphAt(const QString& html, qsizetype at) {
  const qsizetype start = html.lastIndexOf("<p>", at);
  const qsizetype end = html.indexOf("</p>", at);
  return start < 0 || end < 0 ? QString() : html.mid(start, end - start);
}

TEST(RowByRowBGuideTest, EveryUlmExampleLeadsToTheExampleThatMakesIt) {
  const QString make = "chart-menu.html#ChartCreate";
  const QString save = "chart-menu.html#ChartSave";
  for (const char* name : {"view-menu.html", "reports-menu.html", "dynamic-menu.html"}) {
    const QString html = GuidePage(name);
    int mentions = 0;
    // Each mention is a link to the example that makes the chart.
    const QRegularExpression mention(R"re((<a href="([^"]*)">)?(<i>)?Ulm Example)re");
    for (auto it = mention.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      ++mentions;
      EXPECT_EQ(m.captured(2), make) << name << ": " << ParagraphAt(html, m.capturedStart()).toStdString();
    }
    EXPECT_GT(mentions, 0) << name;
    // The page's first example says to save the chart made there, and where.
    const QString first = ParagraphAt(html, html.indexOf("Ulm Example"));
    EXPECT_TRUE(first.contains(save)) << name << ": " << first.toStdString();
    EXPECT_TRUE(first.contains("save", Qt::CaseInsensitive)) << name;
  }
  // The Chart menu makes the chart before any other example uses it; its Open example, which
  // comes before the Save example, says to save the chart first.
  const QString chart = GuidePage("chart-menu.html");
  const qsizetype made = chart.indexOf("id=\"ChartCreate\"");
  ASSERT_GE(made, 0);
  EXPECT_GT(chart.indexOf("Ulm Example"), made);
  const qsizetype open = chart.indexOf("id=\"ChartOpen\"");
  ASSERT_GT(open, made);
  const qsizetype open_example = chart.indexOf("<b>Example:</b>", open);
  ASSERT_GT(open_example, open);
  const QString open_text = ParagraphAt(chart, open_example);
  EXPECT_TRUE(open_text.contains("href=\"#ChartSave\"")) << open_text.toStdString();
  EXPECT_TRUE(open_text.contains("save", Qt::CaseInsensitive)) << open_text.toStdString();
  EXPECT_LT(open_text.indexOf("save", 0, Qt::CaseInsensitive), open_text.indexOf("double-click"))
      << "the saving comes after the opening: " << open_text.toStdString();
}

}  // namespace
}  // namespace hy
