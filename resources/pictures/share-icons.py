#!/usr/bin/env python3
"""Writes the share strip's pictures beside this script: a rounded tile per button, in a normal and a
brighter hot colour, with a white mark drawn from plain shapes (resources 400-403 and 408-411):
share-facebook ("f"), share-like (a raised thumb), share-twitter ("t"), share-linkedin ("in").

Usage: python3 resources/pictures/share-icons.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# name: (normal colour, hot colour, mark)
MARKS = {
    "share-facebook": ("#3B5A9A", "#5B7BC0",
                       '<path d="M14 26V11.5c0-3.3 1.8-5 4.8-5h3v3.6h-2.3c-1 0-1.5.5-1.5 1.5V26z" fill="#fff"/>'
                       '<rect x="11" y="13" width="10" height="3.4" fill="#fff"/>'),
    "share-like": ("#3B5A9A", "#5B7BC0",
                   '<path d="M8 14h4v11H8z M13 25V14.5l4-7.5c1.4 0 2.3 1 2 2.4l-.9 3.6h5.3c1.3 0 2.2 1.2 1.9 2.4'
                   'l-2 7.6c-.3 1.1-1.2 2-2.4 2z" fill="#fff"/>'),
    "share-twitter": ("#2A9FD8", "#55BBEE",
                      '<path d="M12 6h4v5h6v3.6h-6v6c0 1.2.6 1.8 1.8 1.8H22V26h-4.8c-3.3 0-5.2-1.9-5.2-5.2z"'
                      ' fill="#fff"/>'),
    "share-linkedin": ("#1A6FA8", "#3A91CC",
                       '<rect x="7.5" y="12.5" width="3.6" height="12" fill="#fff"/>'
                       '<circle cx="9.3" cy="8.6" r="2.1" fill="#fff"/>'
                       '<path d="M13.6 12.5h3.4v1.7c.6-1.1 2-2 3.9-2 3.6 0 4.3 2.3 4.3 5.4v6.9h-3.6v-6.1'
                       'c0-1.5 0-3.3-2-3.3s-2.4 1.6-2.4 3.2v6.2h-3.6z" fill="#fff"/>'),
}


def svg(colour, mark):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{colour}"/>{mark}</svg>\n')


def main():
    for name, (normal, hot, mark) in MARKS.items():
        with open(os.path.join(HERE, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(normal, mark))
        with open(os.path.join(HERE, name + "-hot.svg"), "w", encoding="utf-8") as f:
            f.write(svg(hot, mark))


main()
