#include <platform/db.h>
#include <platform/nfse_sistema.h>

#include <iterator>

namespace platform {

int PegarSistemaNFSeEscritorio(int codigoEscrit) {
  const QVariant sistema = nDMSQLDataSet().PegarValorCampo(
      "ESCRITORIO E"
      " JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB"
      " JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC",
      "M.SISTEMANFSE", "E.CODIGOESCRIT = ?", {codigoEscrit});
  return sistema.isNull() ? 0 : sistema.toInt();
}

namespace {

enum Capacidade : unsigned {
  AtivFederal = 1u << 0,
  SemCorteMunicipal = 1u << 1,
  CortaCodigo = 1u << 2,
  CortaCodigoNoLocal = 1u << 3,
  CodigoAtividade = 1u << 4,
  AtivFederalEstab = 1u << 5,
  AtivFederalEstabNoLocal = 1u << 6,
  Cnae00NoLocal = 1u << 7,
  SemNotasDoCliente = 1u << 8,
  ArredondaIss = 1u << 9,
  LayoutPorData = 1u << 10,
  LocalTributacao = 1u << 11,
  NaturezaPorLocal = 1u << 12,
  TribMunicSimples = 1u << 13,
  TribMunicSimplesObrigatorio = 1u << 14,
  Senha = 1u << 15,
  Certificado = 1u << 16,
  ItensCodigoAtividade = 1u << 17,
  LotePorRps = 1u << 18,
  CancelaUmaNota = 1u << 19,
  CancelaSemCertificado = 1u << 20,
  CancelaCertificadoNoCliente = 1u << 21,
};

struct Linha {
  int codigo;
  unsigned capacidades;
  const char* siglaEstado = nullptr;  // the municipality of the "...NoLocal" rules
  int codigoMunic = 0;
};

using namespace SistemaNFSe;

// clang-format off
constexpr Linha Tabela[] = {
    {Nenhum,           SemCorteMunicipal | SemNotasDoCliente},
    {NotaControl,      CortaCodigoNoLocal, "PR", 69},
    {GinfesGissOnline, AtivFederalEstabNoLocal, "AL", 47},
    {DSF,              SemCorteMunicipal | SemNotasDoCliente | Cnae00NoLocal, "PA", 19},
    {JoinvilleSC,      AtivFederalEstab},
    {Sistema19,        CancelaCertificadoNoCliente},
    {GovDigitalWS,     AtivFederalEstab},
    {SC0088,           SemCorteMunicipal | CodigoAtividade | ItensCodigoAtividade},
    {SP0563,           LayoutPorData},
    {Sistema29,        CancelaSemCertificado},
    {SP0032,           Senha},
    {Sistema34,        CancelaSemCertificado},
    {ADM,              Senha},
    {Sistema40,        Certificado | LotePorRps | CancelaUmaNota},
    {PB0096,           ArredondaIss | CancelaCertificadoNoCliente},
    {IssWeb,           Senha},
    {Sistema49,        CancelaCertificadoNoCliente},
    {RS0399,           NaturezaPorLocal},
    {Sistema62,        CancelaCertificadoNoCliente},
    {Sistema66,        CancelaCertificadoNoCliente},
    {Sistema69,        LocalTributacao},
    {PR0350,           CortaCodigo},
    {Sistema80,        Senha},
    {BethaVersao2,     AtivFederal},
    {Sistema95,        CancelaSemCertificado},
    {Sistema96,        CancelaSemCertificado},
    {MGM,              TribMunicSimples | TribMunicSimplesObrigatorio | Senha},
    {Sistema98,        LocalTributacao},
    {AracajuSE,        TribMunicSimples},
    {Softplan,         Senha | ItensCodigoAtividade},
    {Coplan,           AtivFederalEstab},
    {Tinus,            CortaCodigo | AtivFederalEstab},
    {VHSys,            Senha | Certificado | CancelaUmaNota},
    {TecnoSpeed,       Senha | Certificado | CancelaUmaNota},
    {Sistema160,       Senha | Certificado | LotePorRps | CancelaUmaNota},
};
// clang-format on

const Linha* LinhaDe(int codigo) {
  for (const Linha& l : Tabela)
    if (l.codigo == codigo) return &l;
  return nullptr;
}

bool NoLocal(int codigo, const QString& siglaEstado, int codigoMunic) {
  const Linha* l = LinhaDe(codigo);
  return l && l->siglaEstado && siglaEstado.compare(QLatin1String(l->siglaEstado), Qt::CaseInsensitive) == 0 &&
         codigoMunic == l->codigoMunic;
}

}  // namespace

CapacidadesNFSe::CapacidadesNFSe(int codigo) : FCodigo(codigo), FCapacidades(0) {
  if (const Linha* l = LinhaDe(codigo)) FCapacidades = l->capacidades;
}

bool CapacidadesNFSe::usaCodigoAtivFederal() const { return FCapacidades & AtivFederal; }
bool CapacidadesNFSe::cortaPorCodigoMunicipal() const { return !(FCapacidades & SemCorteMunicipal); }
bool CapacidadesNFSe::cortaCodigoMunicipal(const QString& siglaEstado, int codigoMunic) const {
  return (FCapacidades & CortaCodigo) ||
         ((FCapacidades & CortaCodigoNoLocal) && NoLocal(FCodigo, siglaEstado, codigoMunic));
}
bool CapacidadesNFSe::exigeCodigoAtividadeNoCodigoMunicipal() const { return FCapacidades & CodigoAtividade; }
bool CapacidadesNFSe::itensComCodigoAtividade() const { return FCapacidades & ItensCodigoAtividade; }
bool CapacidadesNFSe::loteParaCadaRps() const { return FCapacidades & LotePorRps; }
bool CapacidadesNFSe::usaCodigoAtivFederalEstab(const QString& siglaEstado, int codigoMunic) const {
  return (FCapacidades & AtivFederalEstab) ||
         ((FCapacidades & AtivFederalEstabNoLocal) && NoLocal(FCodigo, siglaEstado, codigoMunic));
}
bool CapacidadesNFSe::completaCnaeCom00(const QString& siglaEstado, int codigoMunic) const {
  return (FCapacidades & Cnae00NoLocal) && NoLocal(FCodigo, siglaEstado, codigoMunic);
}
bool CapacidadesNFSe::somaNotasDoProprioCliente() const { return !(FCapacidades & SemNotasDoCliente); }
bool CapacidadesNFSe::arredondaIssDoSistema() const { return FCapacidades & ArredondaIss; }
bool CapacidadesNFSe::temLayoutPorDataEmissao() const { return FCapacidades & LayoutPorData; }
bool CapacidadesNFSe::informaLocalTributacao() const { return FCapacidades & LocalTributacao; }
bool CapacidadesNFSe::trocaNaturezaPorLocal() const { return FCapacidades & NaturezaPorLocal; }
bool CapacidadesNFSe::usaCodigoTribMunicSimples() const { return FCapacidades & TribMunicSimples; }
bool CapacidadesNFSe::exigeCodigoTribMunicSimples() const { return FCapacidades & TribMunicSimplesObrigatorio; }
bool CapacidadesNFSe::usaSenha() const { return FCapacidades & Senha; }
bool CapacidadesNFSe::usaCertificado() const { return FCapacidades & Certificado; }
bool CapacidadesNFSe::cancelaUmaNota() const { return FCapacidades & CancelaUmaNota; }
bool CapacidadesNFSe::cancelaSemCertificado() const { return FCapacidades & CancelaSemCertificado; }
bool CapacidadesNFSe::cancelaComCertificadoNoCliente() const { return FCapacidades & CancelaCertificadoNoCliente; }

}  // namespace platform
