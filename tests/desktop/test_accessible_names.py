"""The real orlith as a screen reader finds it: every object a person can act on, in the
main window and in each dialog, has a name and a real role, and Tab reaches every button
of the main window."""

import unittest

from orlith_desktop import DesktopTestCase, wait_until

# The roles of the objects a person acts on.
ACTIONABLE = {"push button", "check box", "toggle button", "radio button", "text", "list item",
              "page tab", "menu item", "combo box", "spin button", "table column header"}
MOST_TABS = 80


class AccessibleNamesTest(DesktopTestCase):
    def faults_below(self, root):
        """Unnamed actionable objects, and fillers that take the focus as only a control
        does (a button drawn by hand looks like that)."""
        faults = []
        for node in self.session.find_all(root=root):
            role = node.getRoleName()
            if role in ACTIONABLE and not (node.name or "").strip():
                faults.append("unnamed " + role)
            if role == "filler" and "focusable" in self.session.states(node):
                faults.append("a focusable filler named %r in a %s named %r" % (
                    node.name, node.parent.getRoleName(), node.parent.name))
        return faults

    def main_window(self):
        return self.session.find("frame", name_contains="Orlith")

    def showing_dialog(self):
        return self.session.find("dialog")

    def assert_dialog_named(self, what, open_it, close_key="Escape"):
        open_it()
        dialog = self.showing_dialog()
        self.assertIsNotNone(dialog, "the %s dialog did not open" % what)
        self.assertEqual(self.faults_below(dialog), [], "in the %s dialog" % what)
        self.session.keys(close_key)
        self.assertTrue(wait_until(lambda: self.session.find("dialog", seconds=0.5) is None),
                        "%s left the %s dialog open" % (close_key, what))

    def open_help_item(self, ups):
        self.session.click(self.session.find("push button", name="Help"))
        self.session.keys(*(["Up"] * ups), "Return")

    def test_every_control_of_every_window_is_named(self):
        self.add_connections("Alpha")
        self.session.start_orlith()
        window = self.main_window()
        self.assertIsNotNone(window, "no main window")
        item = self.session.find("list item", name="Alpha", root=window)
        self.assertIsNotNone(item, "the connection is no named list item")
        self.session.click(item)
        self.assertIsNotNone(self.session.find("page tab", name="Monitoring Results"))
        for switch in ("Monitoring", "Sound"):
            self.assertIsNotNone(self.session.find("check box", name=switch, root=window),
                                 "the %s switch is no check box" % switch)
        self.assertEqual(self.faults_below(window), [])

        settings = self.session.find("page tab", name="Monitoring Settings")
        self.session.click(settings)
        self.assertTrue(wait_until(lambda: "selected" in self.session.states(settings)))
        self.assertEqual(self.faults_below(window), [], "on the settings page")
        # Qt names a combo box by its current item; its label is its buddy.
        for role, name in (("combo box", "FTP"), ("text", "Private key file"),
                           ("text", "Trusted host key")):
            self.assertIsNotNone(self.session.find(role, name=name, root=window),
                                 "the settings page has no %s named %s" % (role, name))

        self.assert_dialog_named("new connection", lambda: self.session.keys("ctrl+n"))
        self.session.click(item)
        self.assert_dialog_named("rename", lambda: self.session.keys("F2"))
        self.assert_dialog_named("options", lambda: self.session.click(
            self.session.find("push button", name="Program Options")))
        self.assert_dialog_named("about", lambda: self.open_help_item(1))
        self.session.click(self.session.find("page tab", name="Monitoring Results"))
        self.assert_dialog_named("date", lambda: self.session.click(
            self.session.find("push button", name="Show events for selected day")))
        self.session.click(item)
        # Deleting asks Yes or No; No keeps the connection.
        self.assert_dialog_named("message", lambda: self.session.keys("ctrl+d"), "n")

    def test_tab_reaches_every_button_of_the_main_window(self):
        self.add_connections("Bravo")
        self.session.start_orlith()
        window = self.main_window()
        self.session.click(self.session.find("list item", name="Bravo", root=window))
        buttons = [node for node in self.session.find_all("push button", root=window)
                   if "sensitive" in self.session.states(node)]
        buttons += self.session.find_all("page tab", root=window)
        self.assertGreaterEqual(len(buttons), 10)
        pending = {id(node): node.name for node in buttons}
        for _ in range(MOST_TABS):
            if not pending:
                break
            self.session.keys("Tab")
            for node in buttons:
                if id(node) in pending and "focused" in self.session.states(node):
                    del pending[id(node)]
        self.assertEqual(sorted(pending.values()), [], "Tab never reached these")


if __name__ == "__main__":
    unittest.main()
