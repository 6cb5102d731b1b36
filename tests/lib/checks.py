"""The tally of a test script's checks, shared by the Python tests.

    c = Checks()
    c.check(width == 100, "the picture is 100 wide", "it is %d" % width)
    sys.exit(c.finish("test_pictures.py"))

A check that does not hold prints FAIL with what was expected and the detail; with
verbose=True a check that holds prints "ok" too.  finish() prints the tally and returns the
exit code: 0 when every check held, 1 otherwise."""


class Checks:
    def __init__(self, verbose=False):
        self.passed = 0
        self.failed = 0
        self.verbose = verbose

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            if self.verbose:
                print("ok   " + what)
        else:
            self.failed += 1
            print("FAIL " + what + ("\n     " + str(detail).replace("\n", "\n     ") if detail else ""))
        return ok

    def finish(self, name=""):
        print("%s%d passed, %d failed" % (name + ": " if name else "", self.passed, self.failed))
        return 1 if self.failed else 0
