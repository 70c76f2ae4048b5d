// libcurl, libarchive, libsodium and yaml-cpp from the SDK, each doing one real
// thing; the exit status says whether all of them worked.

// curl.h first: it includes winsock2.h, which must come before windows.h.
#include <curl/curl.h>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Counts failed checks. main turns it into the exit status, 0 only when nothing failed.
static int failures = 0;

// Prints one status line per check and counts only the failures.
static void check(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++failures;
}

static void curlSmoke()
{
    check(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK, "curl: global init");
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::printf("     libcurl %s, %s\n", info->version, info->ssl_version ? info->ssl_version : "no TLS");
    // ssl_version is tested for null before strstr reads it.
    check(info->ssl_version && std::strstr(info->ssl_version, "Schannel"), "curl: TLS through Schannel");
    std::string protocols;
    // Joins the protocol names with single spaces: "http" and "https" give "http https".
    for (const char* const* p = info->protocols; *p; ++p)
        protocols += std::string(protocols.empty() ? "" : " ") + *p;
    // The comparison is exact, so any extra or missing protocol fails. The list is shown in the
    // message.
    check(protocols == "http https", ("curl: protocols are http and https only (" + protocols + ")").c_str());
    check(info->features & CURL_VERSION_LIBZ, "curl: zlib");
    curl_global_cleanup();
}

static void archiveSmoke()
{
    const std::wstring name = L"Понедельник.txt";
    const std::string text = "Математика, Физика";
    // A fixed 64 KiB buffer. libarchive reports in used how many bytes of it the zip fills.
    std::vector<char> buffer(64 * 1024);
    size_t used = 0;

    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    // Names go into the archive as UTF-8 from the wide name; without this the
    // writer converts through the C runtime's locale, which has no Cyrillic.
    archive_write_set_options(writer, "hdrcharset=UTF-8");
    // Each later step runs only if every earlier one succeeded, through the short-circuit &&.
    bool ok = archive_write_open_memory(writer, buffer.data(), buffer.size(), &used) == ARCHIVE_OK;
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname_w(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
    ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK;
    ok = ok && archive_write_data(writer, text.data(), text.size()) == static_cast<la_ssize_t>(text.size());
    // The entry is freed whether or not the header or data were written.
    archive_entry_free(entry);
    ok = ok && archive_write_close(writer) == ARCHIVE_OK;
    archive_write_free(writer);
    check(ok, "libarchive: zip written");

    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    archive_read_support_filter_all(reader);
    // Opening with used, not the buffer size, keeps the reader to the bytes actually written.
    ok = archive_read_open_memory(reader, buffer.data(), used) == ARCHIVE_OK;
    archive_entry* read = nullptr;
    ok = ok && archive_read_next_header(reader, &read) == ARCHIVE_OK;
    // readName stays null when no header was read, so the check fails without a dereference.
    const wchar_t* readName = ok ? archive_entry_pathname_w(read) : nullptr;
    check(readName && name == readName, "libarchive: Cyrillic entry name through the wide accessor");
    std::string content(text.size(), '\0');
    // The read must return exactly the length written.
    ok = ok && archive_read_data(reader, content.data(), content.size()) == static_cast<la_ssize_t>(text.size());
    check(ok && content == text, "libarchive: deflated content read back");
    archive_read_free(reader);
    std::printf("     %s\n", archive_version_details());
}

static void sodiumSmoke()
{
    check(sodium_init() >= 0, "libsodium: init");
    // Sized by libsodium's own constants for keys and signatures.
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES], sig[crypto_sign_BYTES];
    crypto_sign_keypair(pk, sk);
    unsigned char message[] = "release 1.9.0";
    // sizeof message counts the terminating zero, so that byte is signed too.
    crypto_sign_detached(sig, nullptr, message, sizeof message, sk);
    check(crypto_sign_verify_detached(sig, message, sizeof message, pk) == 0, "libsodium: Ed25519 signature verifies");
    // Flipping the low bit of the first byte must make the same signature fail.
    message[0] ^= 1;
    check(crypto_sign_verify_detached(sig, message, sizeof message, pk) != 0,
          "libsodium: a changed message does not verify");
}

static void yamlSmoke()
{
    const YAML::Node node = YAML::Load("day: Понедельник\nlessons: [Математика, Физика]\n");
    check(node["day"].as<std::string>() == "Понедельник", "yaml-cpp: scalar read");
    check(node["lessons"].size() == 2 && node["lessons"][1].as<std::string>() == "Физика", "yaml-cpp: sequence read");
    YAML::Emitter out;
    out << node;
    // The emitted text is parsed again, and the scalar must survive the round trip.
    check(YAML::Load(out.c_str())["day"].as<std::string>() == "Понедельник", "yaml-cpp: emitted and read back");
}

int main()
{
    curlSmoke();
    archiveSmoke();
    sodiumSmoke();
    yamlSmoke();
    std::printf("%s\n", failures == 0 ? "all libraries work" : "some libraries failed");
    return failures == 0 ? 0 : 1;
}
