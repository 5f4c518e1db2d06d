"""The dialogs' keys on the real orlith: Enter confirms a rename from its field, and a
letter typed on a check box of the new-connection dialog answers nothing."""

import time
import unittest

from orlith_desktop import DesktopTestCase, wait_until

RENAME = "Connection name changing"
NEW_CONNECTION = "Enter new connection FTP server settings"


class DialogKeysTest(DesktopTestCase):
    def open_list_menu_on(self, name):
        item = self.session.find("list item", name=name)
        self.assertIsNotNone(item, "no list item " + name)
        self.session.click(item)
        self.session.keys("Menu")

    def focused_in(self, dialog, role):
        return [node for node in self.session.find_all(role, root=dialog)
                if "focused" in self.session.states(node)]

    def dialog_closes(self, caption):
        return wait_until(lambda: not self.session.find_all("dialog", name=caption))

    def test_rename_is_confirmed_with_enter_in_its_field(self):
        self.add_connections("Bravo")
        self.session.start_orlith()
        self.open_list_menu_on("Bravo")
        # A fresh connection has nothing to reset: Rename is the third item from the bottom
        # that the arrows reach (Delete, Change Password, Rename).
        self.session.keys("Up", "Up", "Up", "Return")
        dialog = self.session.find("dialog", name=RENAME)
        self.assertIsNotNone(dialog, "the rename dialog did not open")
        self.assertTrue(wait_until(lambda: self.focused_in(dialog, "text")),
                        "the name field does not hold the focus")
        self.session.keys("ctrl+a")
        self.session.type_text("Renamed")
        self.session.keys("Return")
        self.assertTrue(self.dialog_closes(RENAME), "Enter in the field left the dialog open")
        self.assertIsNotNone(self.session.find("list item", name="Renamed"))
        self.assertIn("Renamed", self.session.orlithctl("list").stdout)

    def test_c_typed_on_a_check_box_leaves_the_new_connection_dialog_open(self):
        self.add_connections("Alpha")
        self.session.start_orlith()
        self.open_list_menu_on("Alpha")
        self.session.keys("n")
        dialog = self.session.find("dialog", name=NEW_CONNECTION)
        self.assertIsNotNone(dialog, "the new-connection dialog did not open")
        self.session.type_text("Typed")
        anonymous = self.session.find("check box", name="Anonymous", root=dialog)
        self.assertIsNotNone(anonymous, "no Anonymous check box")
        # From the name field past the protocol and the host to the check box.
        self.session.keys("Tab", "Tab", "Tab")
        self.assertTrue(wait_until(lambda: "focused" in self.session.states(anonymous)))

        self.session.keys("c", "shift+c", "o")
        time.sleep(1)  # an answer would close the dialog at once
        self.assertIsNotNone(self.session.find("dialog", name=NEW_CONNECTION, seconds=1),
                             "a letter on the check box answered the dialog")
        self.assertNotIn("checked", self.session.states(anonymous))

        # Escape from the check box cancels: nothing was created.
        self.session.keys("Escape")
        self.assertTrue(self.dialog_closes(NEW_CONNECTION), "Escape left the dialog open")
        self.assertNotIn("Typed", self.session.orlithctl("list").stdout)


if __name__ == "__main__":
    unittest.main()
