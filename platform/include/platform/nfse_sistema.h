#pragma once
// Which NFS-e system serves an office: the one set on the municipality of the
// office's establishment, and what the program does differently for it. Kept
// in the framework: ZuliPk and ZuliPkPb both ask it.
#include <QString>

namespace platform {

// 0 when the municipality has none, or the office, its establishment or the
// municipality is missing.
int PegarSistemaNFSeEscritorio(int codigoEscrit);

// The codes of the NFS-e systems whose behaviour the program tells apart,
// named after the provider that serves them; a code not named here behaves
// as every other.
namespace SistemaNFSe {
inline constexpr int Nenhum = 0;
inline constexpr int NotaControl = 3;
inline constexpr int GinfesGissOnline = 6;
inline constexpr int DSF = 7;
inline constexpr int JoinvilleSC = 11;
inline constexpr int Sistema19 = 19;
inline constexpr int GovDigitalWS = 17;
inline constexpr int SC0088 = 18;
inline constexpr int SP0563 = 21;
inline constexpr int Sistema29 = 29;
inline constexpr int SP0032 = 30;
inline constexpr int Sistema34 = 34;
inline constexpr int ADM = 36;
inline constexpr int Sistema40 = 40;
inline constexpr int PB0096 = 41;
inline constexpr int IssWeb = 44;
inline constexpr int Sistema49 = 49;
inline constexpr int RS0399 = 51;
inline constexpr int Sistema62 = 62;
inline constexpr int Sistema66 = 66;
inline constexpr int Sistema69 = 69;
inline constexpr int PR0350 = 74;
inline constexpr int Sistema80 = 80;
inline constexpr int BethaVersao2 = 82;
inline constexpr int Sistema95 = 95;
inline constexpr int Sistema96 = 96;
inline constexpr int MGM = 97;
inline constexpr int Sistema98 = 98;
inline constexpr int AracajuSE = 106;
inline constexpr int Softplan = 108;
inline constexpr int Coplan = 126;
inline constexpr int Tinus = 153;
inline constexpr int VHSys = 156;
inline constexpr int TecnoSpeed = 159;
inline constexpr int Sistema160 = 160;
}  // namespace SistemaNFSe

// What one NFS-e system asks of the program, read from one table of the
// codes; a rule that holds in one municipality only is asked with the
// establishment's state and municipality.
class CapacidadesNFSe {
 public:
  explicit CapacidadesNFSe(int codigo);

  int codigo() const { return FCodigo; }
  // The office's municipality has a system at all.
  bool configurado() const { return FCodigo != SistemaNFSe::Nenhum; }
  // The service's federal activity code goes to the NFS-e in place of the
  // establishment's CNAE.
  bool usaCodigoAtivFederal() const;
  // An invoice is split by the items' municipal codes.
  bool cortaPorCodigoMunicipal() const;
  // The item's municipal code is cut down for the system (in the given municipality).
  bool cortaCodigoMunicipal(const QString& siglaEstado, int codigoMunic) const;
  // The item's municipal code must read "activity code|CNAE identifier".
  bool exigeCodigoAtividadeNoCodigoMunicipal() const;
  // The RPS items carry the activity code and the CNAE read from the item's
  // municipal code ("activity code|CNAE identifier").
  bool itensComCodigoAtividade() const;
  // Each RPS of a range goes in a batch of its own: the batch counter moves
  // by the size of the range.
  bool loteParaCadaRps() const;
  // The establishment's federal activity code is sent (in the given municipality).
  bool usaCodigoAtivFederalEstab(const QString& siglaEstado, int codigoMunic) const;
  // The establishment's CNAE is sent with "00" appended (in the given municipality).
  bool completaCnaeCom00(const QString& siglaEstado, int codigoMunic) const;
  // Notes of the client's own other offices count in its accumulated bases.
  bool somaNotasDoProprioCliente() const;
  // The ISS is not rounded per line but once, rounding up only from .51.
  bool arredondaIssDoSistema() const;
  // The RPS layout changed with the emission date (the IPM situation's form).
  bool temLayoutPorDataEmissao() const;
  // The complement carries the place where the tax is due.
  bool informaLocalTributacao() const;
  // The nature of the operation is swapped by the place of the service.
  bool trocaNaturezaPorLocal() const;
  // The Simples Nacional municipal tax code is asked for / required.
  bool usaCodigoTribMunicSimples() const;
  bool exigeCodigoTribMunicSimples() const;
  // The configuration carries a user's password / a certificate of its own.
  bool usaSenha() const;
  bool usaCertificado() const;
  // The cancellation names one invoice and its complement, never a list or a range.
  bool cancelaUmaNota() const;
  // The cancellation request is signed by nothing: no certificate is asked for.
  bool cancelaSemCertificado() const;
  // The cancellation's call object presents the certificate itself.
  bool cancelaComCertificadoNoCliente() const;

 private:
  int FCodigo;
  unsigned FCapacidades;
};

}  // namespace platform
