/*
 * Answers the tax steps' questions from the values passed in; apart from the look at the following
 * row, which moves the dataset's cursor and puts it back, nothing here touches shared state.
 */
#include "ZuliRegrasFaturamento.h"

#include <platform/nfse_sistema.h>
#include <platform/text.h>

namespace zuli::regras {

bool ProximaLinhaMesmoClienteServico(platform::Dataset& ds, const QString& campo, QStringList& textos) {
  textos.clear();
  if (ds.isEmpty() || ds.eof()) return false;
  const QVariant cliente = ds.field(QStringLiteral("CODIGOCLIENTE")).value();
  const QVariant servico = ds.field(QStringLiteral("CODIGOSERVICOESCRIT")).value();
  // A bookmark of our own: the run's save point may be holding another row.
  const auto atual = ds.bookmark();
  textos << ds.field(campo).asString();
  bool mesmo = false;
  ds.next();
  // Being on the last row counts as no repeat, so the caller gets false and an empty list.
  if (!ds.eof() && ds.recNo() != 0 && ds.field(QStringLiteral("CODIGOCLIENTE")).value() == cliente &&
      ds.field(QStringLiteral("CODIGOSERVICOESCRIT")).value() == servico) {
    textos << ds.field(campo).asString();
    mesmo = true;
  }
  ds.gotoBookmark(atual);
  // The list thus holds two texts or none, never one alone.
  if (!mesmo) textos.clear();
  return mesmo;
}

bool ItemTemCodigoAtividade(const QString& codigoMunicipal) { return codigoMunicipal.contains(QLatin1Char('|')); }

bool UsaCodigoAtivFederalEstab(int sistemaNfse, const Localidade& estab) {
  return platform::CapacidadesNFSe(sistemaNfse).usaCodigoAtivFederalEstab(estab.siglaEstado, estab.codigoMunic);
}

QString PegarCodigoTribMunicServico(bool cortarCodigoMunicipal, const QString& codigoMunicipalServico, int sistemaNfse,
                                    const Localidade& estab, const QString& codigoAtivFederalEstab) {
  if (cortarCodigoMunicipal) {
    const int barra = codigoMunicipalServico.indexOf(QLatin1Char('|'));
    // "123|456" gives "456"; without a bar the result is empty, with no fallback to the
    // establishment's code.
    return barra < 0 ? QString() : codigoMunicipalServico.mid(barra + 1);
  }
  if (UsaCodigoAtivFederalEstab(sistemaNfse, estab)) {
    const QString digitos = platform::Nutil::SoDigitos(codigoAtivFederalEstab);
    // A code without digits becomes "0", while an empty result means that neither rule applied.
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
  }
  return {};
}

bool ClienteEEscritorioEmSC137(const Localidade& cliente, const Localidade& estab) {
  auto emSC137 = [](const Localidade& l) {
    // The state is matched without regard to case or outer spaces, so " sc" with 137 passes.
    return l.siglaEstado.trimmed().compare(QLatin1String("SC"), Qt::CaseInsensitive) == 0 && l.codigoMunic == 137;
  };
  return emSC137(cliente) && emSC137(estab);
}

bool ChamadoPelaConferenciaMovimento(const QString& nomeRelatorio) {
  const int barra = nomeRelatorio.indexOf(QLatin1Char('\\'));
  if (barra < 0) return false;
  // Only the text after the first backslash counts, so a second backslash, or no backslash at all,
  // gives false.
  return nomeRelatorio.mid(barra + 1).toUpper() == QLatin1String("QOPAORCONFERENCIAMOVIMENTO");
}

}  // namespace zuli::regras
