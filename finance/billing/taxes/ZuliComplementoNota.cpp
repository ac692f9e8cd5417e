/*
 * Builds the complementary row of one invoice for the configured NFSe system and appends it to the
 * dataset passed in. The capabilities of that system decide which checks run and which fields are
 * filled. A rejected tax situation returns a message before anything is appended. An empty result
 * means there is no error, which covers both an appended row and a system that is not configured,
 * where no row is added.
 */
#include "ZuliComplementoNota.h"

#include "ZuliConjuntosFaturamento.h"

#include <platform/dataset.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/text.h>

namespace zuli::faturamento {

namespace {

QString Digitos(const QString& texto) {
  const QString d = platform::Nutil::SoDigitos(texto);
  return d.isEmpty() ? QStringLiteral("0") : d;
}

bool MesmaLocalidade(const QString& estado, int munic, const regras::Localidade& l) {
  return estado.compare(l.siglaEstado, Qt::CaseInsensitive) == 0 && munic == l.codigoMunic;
}

// Moves a code between the 50 and 60 series, keeping its last digit, and only for endings 1, 2, 8
// and 9. In the establishment's municipality 61 becomes 51; elsewhere 51 becomes 61. Null,
// non-numeric and other codes, such as 53 or one already in the right series, come back unchanged.
QVariant NaturezaSistema51(const QVariant& natureza, bool noMunicipioDoEstab) {
  if (natureza.isNull()) return natureza;
  bool ok = false;
  const int n = natureza.toInt(&ok);
  if (!ok) return natureza;
  const int de = noMunicipioDoEstab ? 60 : 50;
  const int para = noMunicipioDoEstab ? 50 : 60;
  for (int final : {1, 2, 8, 9})
    if (n == de + final) return para + final;
  return natureza;
}

}  // namespace

std::optional<QString> GerarComplementoNota(platform::Dataset& c, const EntradaComplemento& e) {
  const platform::CapacidadesNFSe sistema(e.sistemaNfse);
  if (!sistema.configurado()) return std::nullopt;

  if (sistema.temLayoutPorDataEmissao() && !e.situacaoTributariaIpm.isNull() &&
      !e.situacaoTributariaIpm.toString().trimmed().isEmpty()) {
    const bool layoutNovo = e.dataEmissao >= QDate(2015, 2, 23);
    bool numero = false;
    e.situacaoTributariaIpm.toString().trimmed().toInt(&numero);
    // From 23/02/2015 on the situation must not be a number, and before that date it must be one.
    // So "T" passes on the 23rd and "1" is refused, while on the 22nd it is the reverse.
    if (layoutNovo != !numero)
      return platform::Vdconsts::text(
          "ZuliSSituacaoRPSInvalidaSaoPauloSP",
          {layoutNovo ? QStringLiteral("posterior ou igual") : QStringLiteral("anterior"), QStringLiteral("23/02/2015"),
           layoutNovo ? QStringLiteral("2") : QStringLiteral("1")});
  }

  ComplementoNota n;
  n.codigoEscrit = e.codigoEscrit;
  n.serie = e.serieNS;
  n.numero = e.numeroNS;
  n.naturezaOperacao = e.naturezaOperacao;
  n.regimeEspecialTributacao = e.regimeEspecialTributacao;
  n.optanteSimplesNacional = e.optanteSimplesNacional;
  n.incentivadorCultural = e.incentivadorCultural;
  n.situacaoTributariaIpm = e.situacaoTributariaIpm;
  n.codigoTribMunicServico = e.codigoTribMunicServico;
  if (sistema.informaLocalTributacao()) {
    n.siglaEstadoLocalTrib = e.estabelecimento.siglaEstado;
    n.codigoMunicLocalTrib = e.estabelecimento.codigoMunic;
  }
  // Only "C", in either case and ignoring outer spaces, selects the client's place; an empty or
  // different value falls back to the establishment.
  const regras::Localidade& prest =
      e.localPrestacaoServico.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ? e.cliente
                                                                                              : e.estabelecimento;
  n.siglaEstadoLocalPrest = prest.siglaEstado;
  n.codigoMunicLocalPrest = prest.codigoMunic;
  if (!sistema.usaCodigoAtivFederal()) {
    QString cnae = Digitos(e.codigoAtivFederalEstab);
    if (sistema.completaCnaeCom00(e.estabelecimento.siglaEstado, e.estabelecimento.codigoMunic))
      cnae += QStringLiteral("00");
    n.codigoCnaeServico = cnae;
  }
  n.tipoInscrIntermediario = n.construcaoCivil = n.intermServico = n.rpsSubstituido = QStringLiteral("0");
  // Replaces the operation nature copied earlier, and needs the place of service chosen above.
  // When that place is the establishment itself, the comparison holds and the 50 series applies.
  if (sistema.trocaNaturezaPorLocal())
    n.naturezaOperacao =
        NaturezaSistema51(e.naturezaOperacao, MesmaLocalidade(prest.siglaEstado, prest.codigoMunic, e.estabelecimento));
  c.Acrescentar(n);
  return std::nullopt;
}

}  // namespace zuli::faturamento
