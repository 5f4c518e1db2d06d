"""The real orlith opens its window on a desktop and a screen reader sees its connections."""

import unittest

from orlith_desktop import DesktopTestCase


class WindowOpensTest(DesktopTestCase):
    def test_connection_list_names_every_connection(self):
        self.add_connections("Alpha", "Bravo", "Charlie")
        self.session.start_orlith()
        names = ["Alpha", "Bravo", "Charlie"]
        items = [self.session.find(name=name) for name in names]
        self.assertTrue(all(items), "missing list items: %s" % [
            name for name, item in zip(names, items) if item is None])


if __name__ == "__main__":
    unittest.main()
