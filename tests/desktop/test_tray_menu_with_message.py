"""While a message dialog is up, a right click on the tray icon still opens its menu."""

import unittest

from orlith_desktop import DesktopTestCase, wait_until


class TrayMenuWithMessageTest(DesktopTestCase):
    def test_the_tray_menu_opens_over_a_question(self):
        self.session.start_tray_host()
        for preference in ("StartMinimized=0", "ConfirmationOnDelete=1"):
            result = self.session.orlithctl("prefs", preference)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.add_connections("Alpha", "Bravo")
        self.session.start_orlith()
        icon = self.session.docked_icon()
        self.assertIsNotNone(icon, "the icon did not dock")

        self.session.click(self.session.find("list item", name="Alpha"))
        self.session.keys("Delete")
        self.assertIsNotNone(self.session.find(name_contains="delete connection Alpha"),
                             "no question before the delete")
        before = self.session.visible_windows()
        self.session.click_window(icon, button=3)
        opened = wait_until(lambda: self.session.visible_windows() - before)
        self.assertTrue(opened, "no menu opened while the question was up")

        self.session.keys("Escape")
        self.assertTrue(wait_until(lambda: not (self.session.visible_windows() - before)),
                        "the menu did not close")
        self.session.keys("n")
        self.assertIsNotNone(self.session.find("list item", name="Alpha"))


if __name__ == "__main__":
    unittest.main()
