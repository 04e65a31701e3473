/*
 * Checks the login line RefreshStatusLine writes to status panel 1 for four combinations of login
 * branch and user-limited branches. An empty login branch reads as all branches. A non-empty
 * branch list follows with its commas as stored, and then come currency, language and the server
 * tag.
 */
#include "ServicesFixture.h"

#include "data/StatusLine.h"

using namespace kb;

namespace {

using StatusLineTest = kb::test::ServicesTest;

// The login line names the login branch, or all branches, and then the
// branches the user is limited to.
TEST_F(StatusLineTest, TheLoginLineNamesTheBranches)
{
    ASSERT_TRUE(sdm().IsSqlServer);
    sdm().UserCode = QStringLiteral("ONBURO");
    sdm().DatabaseName = QStringLiteral("OTEL");
    sdm().MainCurrency = QStringLiteral("TL");
    sdm().LanguageCode = QStringLiteral("tr");
    struct Case {
        const char* loginBranch;
        const char* userBranches;
        const char* text;
    };
    const Case cases[] = {
        {"", "", "OTEL All Branches  TL tr <SQL srv:"},
        {"02", "", "OTEL Branch : 02  TL tr <SQL srv:"},
        {"", ",01,02,", "OTEL All Branches  Branches : ,01,02, TL tr <SQL srv:"},
        {"01", ",01,02,", "OTEL Branch : 01  Branches : ,01,02, TL tr <SQL srv:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sdm().LoginBranchCode = QString::fromLatin1(c.loginBranch);
        sdm().UserBranchCodes = QString::fromLatin1(c.userBranches);
        RefreshStatusLine();
        const QString line = user.statusText(1);
        // The expected text starts with the user code and UserLevel; note the two blanks after the
        // branch part.
        EXPECT_TRUE(line.contains(QStringLiteral(" : ONBURO (%1) Logged In ").arg(sdm().UserLevel) + QString::fromLatin1(c.text)))
            << line.toStdString();
    }
}

} // namespace
