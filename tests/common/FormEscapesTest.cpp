/*
 * Runs one table of escaped texts through FormUnescaped under both policies for a malformed
 * escape: REFUSE gives no value at all, KEEP leaves the bad percent sign in the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/FormEscapes.h"

namespace Game {
namespace {

TEST(FormEscapesTest, PlusIsASpaceAndTwoHexDigitsAByteAndAMalformedEscapeIsRefusedOrKept) {
    const struct {
        const char* text;
        std::optional<std::string> refused;  // as a form's field is read
        std::string kept;                    // as a page's query is read
    } cases[] = {
        {"%41b+c", "Ab c", "Ab c"},
        {"%e2%99%A5", "\xe2\x99\xa5", "\xe2\x99\xa5"},
        {"", "", ""},
        {"100%", std::nullopt, "100%"},
        {"%4", std::nullopt, "%4"},
        {"%zz%41", std::nullopt, "%zzA"},
        {"%%41", std::nullopt, "%A"},
    };
    // In "%%41" the first percent sign lacks two hex digits and stays; reading resumes right after
    // it, so %41 still becomes A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormUnescaped(c.text, MalformedEscape::REFUSE), c.refused);
        EXPECT_EQ(FormUnescaped(c.text, MalformedEscape::KEEP), c.kept);
    }
}

}  // namespace
}  // namespace Game
