"""Picture 00: all black.  The message window fades through it to blank the picture."""
PICTURE = 1000
SIZE = (355, 185)


def paint(c):
    c.rect(0, 0, c.width, c.height, ((0, 0, 0),), 0.0, lit=False)
