/*
 * Checks that OrderedDict keeps keys, items and positions in step through edits, and how it treats
 * missing and duplicate keys.
 */
#include "platform/ordered_dict.h"

#include <gtest/gtest.h>

using platform::OrderedDict;

TEST(OrderedDict, KeepsInsertionOrderThroughRemoveAndUpdate)
{
    OrderedDict<> d;
    d.Add("c", "3");
    d.Add("a", "1");
    d.Add("b", "2");
    d.Remove("a");
    // Setting a present key keeps its place, setting an absent one appends: after the removal c, b
    // becomes c, b, z.
    d.SetItem("c", "30");
    d.SetItem("z", "26");
    EXPECT_EQ(d.Keys(), QStringList({"c", "b", "z"}));
    EXPECT_EQ(d.Items(), QStringList({"30", "2", "26"}));
    EXPECT_EQ(d.KeyAt(1), "b");
    EXPECT_EQ(d.IndexOf("z"), 2);
    d.SetItemAt(1, "20");
    EXPECT_EQ(d.Item("b"), "20");
    EXPECT_EQ(d.Count(), 3);
}

TEST(OrderedDict, MissingKeyReadsEmptyAndDuplicateAddThrows)
{
    OrderedDict<> d;
    d.Add("k", "v");
    EXPECT_EQ(d.Item("missing"), "");
    EXPECT_FALSE(d.Exists("missing"));
    EXPECT_THROW(d.Add("k", "w"), std::invalid_argument);
    // The refused Add must leave the first value untouched.
    EXPECT_EQ(d.Item("k"), "v");
}
