// Stands in for the setup program in the package test: an ELF program whose
// exit code shows that it still runs with a container appended.
int main()
{
    return 42;
}
