/*
 * Checks that a login over HTTPS succeeds only when the client is given the CA file that matches
 * the server, and that other failures are told apart. Two throwaway certificates are made in a
 * temporary folder, and a server using the first runs on its own thread. Successive logins then
 * vary the CA file, the host name or the scheme, and each result is copied into a plain record
 * that the assertions read. The last steps need the server stopped: one login to the closed port,
 * then an attempt to create a server from a mismatched certificate and key.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/BackendCore.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/ServiceBackendClient.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/HeadlessWorld.h"

namespace {

const std::string kSecret = "fedcba9876543210fedcba9876543210";

// A new key and a self-signed certificate for 127.0.0.1, written as PEM files.
bool MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!key || !cert) return false;
  // X.509 versions count from zero, so 2 means v3, the version that allows the extensions added
  // below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Validity starts an hour in the past, so the certificate is already valid when it is first
  // used, and ends 24 hours from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject is half of what makes it self-signed; signing with its own key below
  // is the other half. The name belongs to the certificate and must not be freed here.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  // The address goes in as an IP entry, because clients match an IP host against that type and not
  // against DNS names. CA:TRUE lets the certificate serve as its own trust root.
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension) return false;
    // The certificate takes a copy, so the extension still has to be freed here; -1 appends it at
    // the end.
    X509_add_ext(cert.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers every field and extension set above.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;
  FILE* out = std::fopen(certFile.c_str(), "w");
  if (!out) return false;
  const bool certWritten = PEM_write_X509(out, cert.get()) == 1;
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  if (!out) return false;
  // With no cipher and no passphrase the key is written unencrypted, so it can be loaded without a
  // prompt.
  const bool keyWritten = PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(out);
  return certWritten && keyWritten;
}

// The defaults describe a login for which neither callback ran, which keeps silence distinct from
// a reported error.
struct Outcome {
  bool answered = false;
  bool ok = false;
  std::string message;
  backend::BackendError::Unanswered unanswered = backend::BackendError::Unanswered::No;
};

// Logs in through the game's client with the CA file given; what it answered.
Outcome LoginOver(const std::string& host, const std::string& caFile) {
  testing_support::HeadlessWorld headless;
  auto client = backend::ServiceBackendClient::OverHttp(host, std::chrono::seconds(5), caFile);
  client->SetTitleId("T1TLE");
  // Both callbacks hold a share of the record, so one that runs after this function has returned
  // still writes to live memory.
  auto outcome = std::make_shared<Outcome>();
  client->LoginWithCustomID(
      "dev-1", kSecret, true, [outcome](const backend::LoginResult&) { outcome->answered = outcome->ok = true; },
      [outcome](const backend::BackendError& e) {
        outcome->answered = true;
        outcome->message = e.ErrorMessage;
        outcome->unanswered = e.unanswered;
      });
  // The record is read only after the wait and one more frame, so a callback run during either is
  // counted.
  EXPECT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  return *outcome;
}

TEST(BackendTlsTest, TheGameLogsInOverHttpsOnlyWithTheServersOwnCertificate) {
  testing_files::TempFolder folder;
  const auto cert = folder.Path() / "cert.pem";
  const auto key = folder.Path() / "key.pem";
  const auto otherCert = folder.Path() / "other-cert.pem";
  const auto otherKey = folder.Path() / "other-key.pem";
  ASSERT_TRUE(MakeCertificate(cert, key));
  // The second certificate has the same name, address and serial number as the first; only its key
  // sets it apart, so a refusal cannot come from a host mismatch.
  ASSERT_TRUE(MakeCertificate(otherCert, otherKey));

  std::string error;
  auto core = backend::BackendCore::Open(":memory:", backend::BackendLimits{}, nullptr, error);
  ASSERT_TRUE(core) << error;
  backend::BackendServerOptions options;
  options.tlsCertFile = cert.string();
  options.tlsKeyFile = key.string();
  options.log = false;
  auto server = backend::BackendServer::Create(*core, options, error);
  ASSERT_TRUE(server) << error;
  // From here to the join, use EXPECT and not ASSERT: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the process.
  std::thread serving([&server] { server->Run(); });
  while (!server->Running()) std::this_thread::yield();
  const std::string host = "https://127.0.0.1:" + std::to_string(server->Port());

  const Outcome trusted = LoginOver(host, cert.string());
  EXPECT_TRUE(trusted.ok) << trusted.message;
  const Outcome wrong = LoginOver(host, otherCert.string());
  EXPECT_TRUE(wrong.answered);
  EXPECT_FALSE(wrong.ok);
  EXPECT_EQ(wrong.message, "the server's certificate is not trusted");
  EXPECT_EQ(wrong.unanswered, backend::BackendError::Unanswered::UntrustedServer);
  // The same server under another of its names: trusted, but not for that name.
  const Outcome otherName = LoginOver("https://localhost:" + std::to_string(server->Port()), cert.string());
  EXPECT_FALSE(otherName.ok);
  EXPECT_EQ(otherName.message, "the certificate is for 127.0.0.1, not localhost");
  EXPECT_EQ(otherName.unanswered, backend::BackendError::Unanswered::WrongHost);
  const std::string missing = (folder.Path() / "no-such-ca.pem").string();
  const Outcome noFile = LoginOver(host, missing);
  EXPECT_FALSE(noFile.ok);
  EXPECT_EQ(noFile.message, "the CA file " + missing + " cannot be read");
  EXPECT_EQ(noFile.unanswered, backend::BackendError::Unanswered::UnreadableCaFile);
  // Plain HTTP to the HTTPS port gets nothing.
  const Outcome plain = LoginOver("http://127.0.0.1:" + std::to_string(server->Port()), "");
  EXPECT_FALSE(plain.ok);
  // A server that answers as it should is not one that could not be reached.
  EXPECT_TRUE(trusted.unanswered == backend::BackendError::Unanswered::No);

  server->Stop();
  // The join must come before the server is destroyed, since the thread's lambda refers to it.
  serving.join();
  const Outcome gone = LoginOver(host, cert.string());
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.unanswered, backend::BackendError::Unanswered::Unreachable) << gone.message;

  // A key that is not the certificate's is refused at the start.
  options.tlsKeyFile = otherKey.string();
  // The certificate is still the first one while the key is now the second's, so the pair does not
  // match.
  EXPECT_FALSE(backend::BackendServer::Create(*core, options, error));
  EXPECT_NE(error.find("cannot load the TLS certificate"), std::string::npos) << error;
}

}  // namespace
