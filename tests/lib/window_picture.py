"""The game's window on the screen of a private X server, read as its logical picture."""

LOGICAL = (353, 261)


class Picture:
    """The screen as the logical 353 x 261 picture shown at `scale`, centred (the game's window
    is the only one there)."""
    def __init__(self, x, scale):
        self.scale = scale
        self.w, self.h, self.px = x.screenshot()
        self.left = (self.w - LOGICAL[0] * scale) // 2
        self.top = (self.h - LOGICAL[1] * scale) // 2

    def at(self, lx, ly):
        return self.px(self.left + lx * self.scale, self.top + ly * self.scale)

    def sharp(self, lx, ly):
        """The logical pixel is one colour all over its scale x scale square."""
        c = self.at(lx, ly)
        return all(self.px(self.left + lx * self.scale + dx, self.top + ly * self.scale + dy) == c
                   for dx in range(self.scale) for dy in range(self.scale))

    def dotted_row(self, x0, x1, y, colour):
        """The row from x0 to x1 alternates between `colour` and something else, from x0 on."""
        return all((self.at(x, y) == colour) == ((x - x0) % 2 == 0) for x in range(x0, x1))
