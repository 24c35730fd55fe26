/*
 * Fixes the exact text that GetFormatedString produces for containers. Sequences and maps share
 * one layout, a size and an element list between two lines of stars, while stacks have a shorter
 * form of their own.
 */
#include <array>
#include <list>
#include <map>
#include <stack>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/core/PrintDataExtension.h"

namespace Game {
namespace {

const std::string STARS = "*********************************************\n";

TEST(PrintDataExtension, ListsArraysAndMapsPrintSizeAndElementsByteForByte) {
    // A comma follows every element, the last one included. With no elements the two inner spaces
    // meet, as the next case shows.
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::vector<std::string>{"a", "b"}),
              STARS + "[ Size[2] => elements [ a,b, ]" + STARS);
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::vector<int>{}),
              STARS + "[ Size[0] => elements [  ]" + STARS);
    // Whole doubles drop their fraction, so 2.0 prints as 2, while vector components keep one
    // decimal.
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::array<double, 3>{1.5, 2.0, -0.25}),
              STARS + "[ Size[3] => elements [ 1.5,2,-0.25, ]" + STARS);
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::list<bool>{true, false}),
              STARS + "[ Size[2] => elements [ True,False, ]" + STARS);
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::vector<Vector2>{{1.0f, 2.5f}}),
              STARS + "[ Size[1] => elements [ (1.0, 2.5), ]" + STARS);
}

TEST(PrintDataExtension, MapsContributeTheirValuesOnlyInMapOrder) {
    // The map sorts by key, so alpha's 2 precedes zeta's 1.
    const std::map<std::string, int> map = {{"zeta", 1}, {"alpha", 2}};
    EXPECT_EQ(PrintDataExtension::GetFormatedString(map), STARS + "[ Size[2] => elements [ 2,1, ]" + STARS);
}

TEST(PrintDataExtension, StacksPrintElementTypeCountAndElementsTopFirst) {
    std::stack<int> stack;
    stack.push(1);
    stack.push(2);
    stack.push(3);
    // The bracketed 3 is the count, and no comma trails here.
    EXPECT_EQ(PrintDataExtension::GetFormatedString(stack), "<int[]>[3],3,2,1");
    EXPECT_EQ(stack.size(), 3u) << "printing must not consume the stack";
    EXPECT_EQ(PrintDataExtension::GetFormatedString(std::stack<int>{}), "<int[]>[0]");
}

}  // namespace
}  // namespace Game
