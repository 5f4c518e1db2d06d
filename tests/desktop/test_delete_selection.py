"""Deleting a connection in the middle of the list selects the one that moves into its place."""

import unittest

from orlith_desktop import DesktopTestCase, wait_until

NAMES = ["Alpha", "Bravo", "Charlie", "Delta", "Echo"]


class DeleteSelectionTest(DesktopTestCase):
    def connection_list(self):
        item = self.session.find("list item", name="Alpha")
        self.assertIsNotNone(item, "the connection list shows no Alpha")
        return item.parent

    def listed(self, connections):
        return [item.name for item in self.session.find_all("list item", root=connections)]

    def delete_middle_of_five(self, keys_to_confirm):
        for name in NAMES:  # what an earlier test of this class left
            self.session.orlithctl("remove", name)
        self.add_connections(*NAMES)
        self.session.start_orlith()
        connections = self.connection_list()
        self.session.click(self.session.find("list item", name="Charlie", root=connections))
        self.assertTrue(wait_until(
            lambda: self.session.selected_names(connections) == ["Charlie"]),
            "Charlie was not selected: %s" % self.session.selected_names(connections))

        self.session.keys("Delete")
        for keys in keys_to_confirm:
            self.assertIsNotNone(self.session.find(name_contains="delete connection Charlie"),
                                 "no question before the delete")
            self.session.keys(keys)
        self.assertTrue(wait_until(lambda: "Charlie" not in self.listed(connections)),
                        "Charlie is still listed")
        self.assertEqual(self.listed(connections), ["Alpha", "Bravo", "Delta", "Echo"])
        self.assertTrue(wait_until(
            lambda: self.session.selected_names(connections) == ["Delta"]),
            "selected after the delete: %s" % self.session.selected_names(connections))

    def test_delete_without_the_question_selects_the_next(self):
        result = self.session.orlithctl("prefs", "ConfirmationOnDelete=0")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.delete_middle_of_five([])

    def test_delete_after_yes_selects_the_next(self):
        result = self.session.orlithctl("prefs", "ConfirmationOnDelete=1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.delete_middle_of_five(["y"])


if __name__ == "__main__":
    unittest.main()
