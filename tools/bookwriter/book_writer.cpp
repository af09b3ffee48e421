#include "bookwriter/book_writer.h"
