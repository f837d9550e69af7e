// Links the whole operations layer without the windows or Qt Widgets; it is never run.
int main() {
    return 0;
}
