// What each NFS-e system asks of the program, from its code; the rules of one
// municipality hold there only, and a code without rules of its own behaves
// as every other.
#include <platform/nfse_sistema.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(CapacidadesNFSe, EachCodeAnswersItsOwnRulesOnly) {
  namespace S = SistemaNFSe;
  using C = CapacidadesNFSe;
  // Each row states the full answer for a code, so a rule leaking from one system to another
  // fails. The row for 999 is the common behaviour: configured, with corte and somaCliente true.
  // SP0563 adds only the layout by date, RS0399 only natureza, while DSF turns both common answers
  // off and Nenhum is not even configured.
  const struct {
    int codigo;
    bool configurado, ativFederal, corte, codigoAtividade, somaCliente, issDoSistema, layout, localTrib, natureza;
  } casos[] = {
      {S::Nenhum, false, false, false, false, false, false, false, false, false},
      {S::DSF, true, false, false, false, false, false, false, false, false},
      {S::SC0088, true, false, false, true, true, false, false, false, false},
      {S::SP0563, true, false, true, false, true, false, true, false, false},
      {S::PB0096, true, false, true, false, true, true, false, false, false},
      {S::RS0399, true, false, true, false, true, false, false, false, true},
      {S::Sistema69, true, false, true, false, true, false, false, true, false},
      {S::BethaVersao2, true, true, true, false, true, false, false, false, false},
      {999, true, false, true, false, true, false, false, false, false},  // a code with no rules of its own
  };
  // The columns are matched by position. A new one must go to the same place in the struct and in
  // each row, since a shifted row of bools still compiles.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const C s(c.codigo);
    EXPECT_EQ(s.configurado(), c.configurado);
    EXPECT_EQ(s.usaCodigoAtivFederal(), c.ativFederal);
    EXPECT_EQ(s.cortaPorCodigoMunicipal(), c.corte);
    EXPECT_EQ(s.exigeCodigoAtividadeNoCodigoMunicipal(), c.codigoAtividade);
    EXPECT_EQ(s.somaNotasDoProprioCliente(), c.somaCliente);
    EXPECT_EQ(s.arredondaIssDoSistema(), c.issDoSistema);
    EXPECT_EQ(s.temLayoutPorDataEmissao(), c.layout);
    EXPECT_EQ(s.informaLocalTributacao(), c.localTrib);
    EXPECT_EQ(s.trocaNaturezaPorLocal(), c.natureza);
  }
  // The configuration's password and certificate, and the Simples Nacional code.
  EXPECT_TRUE(C(S::MGM).usaSenha());
  // Password and certificate are independent answers: MGM has only the first, Sistema40 only the
  // second and TecnoSpeed both.
  EXPECT_FALSE(C(S::MGM).usaCertificado());
  EXPECT_TRUE(C(S::TecnoSpeed).usaSenha() && C(S::TecnoSpeed).usaCertificado());
  EXPECT_TRUE(C(S::Sistema40).usaCertificado());
  EXPECT_FALSE(C(S::Sistema40).usaSenha());
  // Using the code and demanding it are separate questions; MGM does both, while AracajuSE uses it
  // without demanding it.
  EXPECT_TRUE(C(S::MGM).usaCodigoTribMunicSimples() && C(S::MGM).exigeCodigoTribMunicSimples());
  EXPECT_TRUE(C(S::AracajuSE).usaCodigoTribMunicSimples());
  EXPECT_FALSE(C(S::AracajuSE).exigeCodigoTribMunicSimples());
}

TEST(CapacidadesNFSe, AMunicipalitysRuleHoldsThereOnly) {
  namespace S = SistemaNFSe;
  using C = CapacidadesNFSe;
  // Near misses surround each rule. NotaControl cuts the code for PR 69, in either letter case,
  // but not for PR 70 or SC 69, so state and number must both match. Tinus answers true even with
  // an empty state and municipality 0, so its rule does not wait for a place.
  const struct {
    int codigo;
    const char* uf;
    int municipio;
    bool corta, ativFederalEstab, cnae00;
  } casos[] = {
      {S::NotaControl, "PR", 69, true, false, false},
      {S::NotaControl, "pr", 69, true, false, false},
      {S::NotaControl, "PR", 70, false, false, false},
      {S::NotaControl, "SC", 69, false, false, false},
      {S::PR0350, "SC", 1, true, false, false},
      {S::Tinus, "", 0, true, true, false},
      {S::GinfesGissOnline, "AL", 47, false, true, false},
      {S::GinfesGissOnline, "AL", 48, false, false, false},
      {S::Coplan, "RS", 5, false, true, false},
      {S::DSF, "PA", 19, false, false, true},
      {S::DSF, "PA", 20, false, false, false},
      {S::BethaVersao2, "PA", 19, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.codigo).arg(c.uf).arg(c.municipio).toStdString());
    const C s(c.codigo);
    // The state goes in as the row spells it, not raised to capitals, so that "pr" tests the
    // function's own handling of case.
    const QString uf = QString::fromLatin1(c.uf);
    EXPECT_EQ(s.cortaCodigoMunicipal(uf, c.municipio), c.corta);
    EXPECT_EQ(s.usaCodigoAtivFederalEstab(uf, c.municipio), c.ativFederalEstab);
    // The system counts as much as the place: PA 19 is true under DSF and false under
    // BethaVersao2, and DSF is false for PA 20.
    EXPECT_EQ(s.completaCnaeCom00(uf, c.municipio), c.cnae00);
  }
}

}  // namespace
