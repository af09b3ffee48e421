// The terminal back end: ncursesw for the screen, SDL2 for sound, lp for printing.
