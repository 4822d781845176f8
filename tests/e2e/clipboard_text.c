/* Prints the text the display's clipboard holds, so tests can read back what
 * the application copied. Exits with 1 when the clipboard holds no text. */
#include <gtk/gtk.h>
#include <stdio.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  if (!text) return 1;
  fputs(text, stdout);
  g_free(text);
  return 0;
}
