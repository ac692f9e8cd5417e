/*
 * Turns the number of an NFS-e system into the objects that generate, query and cancel its
 * invoices. A fixed table gives class names for each number, and the kind of entry decides how a
 * name is resolved: as a platform process, as a registered object wrapped in an adapter, or as a
 * registered SOAP call. Registered factories sit in one shared map, so a library must register its
 * names before anything asks for them. A system without an entry yields null for generation and
 * cancellation but an exception for queries, while a named class that cannot be found raises an
 * error in all three.
 */
#include "ZuliNFSeFactory.h"

#include <platform/messages.h>

#include <QHash>
#include <QSet>
#include <array>

using namespace platform;

namespace zuli::nfse {

namespace {

// The map is built on first use, so registrar objects that run during static initialization can
// insert into it whatever the order in which source files are initialized.
QHash<QString, std::any>& Registro() {
  static QHash<QString, std::any> r;
  return r;
}

EntradaNfse P(const char* nome) { return {TipoEntradaNfse::Processo, QString::fromLatin1(nome), {}}; }
// Without a transmitter the third field stays an empty string, which CriarDPGerarLote reads as
// "generator alone".
EntradaNfse O(const char* nome, const char* transmissor = nullptr) {
  return {TipoEntradaNfse::Objeto, QString::fromLatin1(nome),
          transmissor ? QString::fromLatin1(transmissor) : QString()};
}
// The name leads to a FabricaChamadaCancelamento in the registry; only the canceller column uses
// this kind.
EntradaNfse C(const char* nome) { return {TipoEntradaNfse::ChamadaSoap, QString::fromLatin1(nome), {}}; }
const EntradaNfse N{};

// One row may serve several system numbers that share the same classes, for example 6 and 58.
struct Linha {
  std::initializer_list<int> codigos;
  EntradaNfse gerador, consulta, cancelador;
};

// Code 11 generate-only is decided in Linha(); its row here is the sending one.
const std::array<LinhaSistemaNfse, 256>& Tabela() {
  // Filled once, on the first call, and constant afterwards. The system number is the index, so
  // the table covers 0 to 255.
  static const std::array<LinhaSistemaNfse, 256> t = [] {
    const EntradaNfse Lote = P("TZuliDPConsultarLoteRPS");
    const Linha linhas[] = {
        {{1}, P("TZuliDPGerarArqRPSRS0080"), N, N},
        {{2}, P("TZuliDPGerarArqRPSBetha"), Lote, N},
        {{3}, P("TZuliDPGerarArqRPSNotaControl"), Lote, N},
        {{4, 5}, P("TZuliDPGerarArqRPSIpm"), Lote, N},
        {{6, 58}, P("TZuliDPGerarArqRPSGinfesGissOnline"), Lote, N},
        {{7}, P("TZuliDPGerarArqRPSDSF"), Lote, N},
        {{8}, P("TZuliDPGerarArqRPSDueto"), N, N},
        {{10}, P("TZuliDPGerarArqRPSSC0037"), N, N},
        {{11},
         O("TnGeradorLoteJoinvilleSC", "TnTransmitidorLoteJoinvilleSC"),
         O("TnConsultadorNfseJoinvilleSC"),
         O("TnCanceladorNfseJoinvilleSC")},
        {{12}, P("TZuliDPGerarArqRPSSC0126"), P("TZuliConsultarLoteRPSSC0126"), N},
        {{13}, P("TZuliDPGerarArqRPSPR0094"), Lote, N},
        {{14}, P("TZuliDPGerarArqRPSPE0132"), N, N},
        {{15}, P("TZuliDPGerarArqRPSRN0089"), P("TZuliDPConsultarLoteRpsRN0089"), N},
        {{16}, P("TZuliDPGerarArqRPSPR0119"), P("TZuliConsultarLoteRPSPR0119"), N},
        {{17},
         P("TZuliDPGerarArqRPSGovDigitalWS"),
         P("TZuliDPConsultarLoteRpsGovDigitalWS"),
         C("TZuliCancelarNfseGovDigitalWS")},
        {{18}, P("TZuliDPGerarArqRPSSC0088"), N, N},
        {{19}, P("TZuliDPGerarArqRPSPR0209"), P("TZuliDPConsultarLoteRPSPR0209"), N},
        {{20}, P("TZuliDPGerarArqRPSSP0529"), N, N},
        {{21}, P("TZuliDPGerarArqRPSSP0563"), P("TZuliDPConsultarLoteRpsSP0563"), N},
        {{25}, P("TZuliDPGerarArqRPSDigifred"), P("TZuliDPConsultarLoteRPSDigifred"), N},
        {{28}, P("TZuliDPGerarArqRPSGeisWeb"), N, N},
        {{29, 34}, P("TZuliDPGerarArqRPSPronim"), P("TZuliConsultarLoteRPSPronim"), N},
        {{30}, P("TZuliDPGerarArqRPSSP0032"), P("TZuliDPConsultarLoteRPSSP0032"), N},
        {{31}, P("TZuliDPGerarArqRPSPE0111"), P("TZuliConsultarLoteRPSPE0111"), N},
        {{32}, P("TZuliDPGerarArqRPSRS0080Espec"), N, N},
        {{35},
         O("TnGeradorLotePublica", "TnTransmitidorLotePublica"),
         O("TnConsultadorNfsePublica"),
         O("TnCanceladorNfsePublica")},
        {{36}, O("TnGeradorLoteADM", "TnTransmitidorLoteADM"), N, O("TnCanceladorNfseADM")},
        {{37}, P("TZuliDPGerarArqRPSRO0017"), P("TZuliDPConsultarLoteRPSRO0017"), N},
        {{38, 80}, P("TZuliDPGerarArqRPSSimplISS"), P("TZuliDPConsultarLoteRPSRSSimplISS"), N},
        {{40, 160}, O("TnGeradorLoteSIGISS"), O("TnConsultadorNfseSIGISS"), O("TnCanceladorNfseSIGISS")},
        {{41}, P("TZuliDPGerarArqRPSPB0096"), P("TZuliDPConsultarLoteRPSPB0096"), N},
        {{42}, P("TZuliDPGerarArqRPSMG0420"), P("TZuliDPConsultarLoteRPSMG0420"), N},
        {{44}, P("TZuliDPGerarArqRPSIssWeb"), P("TZuliDPConsultarLoteRpsIssWeb"), C("TZuliCancelarNfseIssWeb")},
        {{46}, P("TZuliDPGerarArqRPSBauhaus"), N, N},
        {{47}, P("TZuliDPGerarArqRPSConam"), O("TnConsultadorNfseConam"), C("TZuliCancelarNfseConam")},
        {{49}, P("TZuliDPGerarArqRPSRS0148"), N, N},
        {{51}, P("TZuliDPGerarArqRPSRS0399"), P("TZuliDPConsultarLoteRPSAbrasf"), N},
        {{56}, P("TZuliDPGerarArqRPSGO0095"), P("TZuliDPConsultarLoteRPSGO0095"), N},
        {{59}, P("TZuliDPGerarArqRpsDBSeller"), P("TZuliDPConsultarLoteRpsDBSeller"), C("TZuliCancelarNfseDBSeller")},
        {{62}, P("TZuliDPGerarArqRPSMG0066"), P("TZuliDPConsultarLoteRPSMG0066"), N},
        {{66}, P("TZuliDPGerarArqRPSRS0326"), P("TZuliDPConsultarLoteRPSMG0066"), N},
        {{67}, P("TZuliDPGerarArqRPSFissLex"), P("TZuliDPConsultarLoteRPSFissLex"), N},
        {{69, 98}, P("TZuliDPGerarArqRPSRS0096"), P("TZuliDPConsultarLoteRpsRS0096"), N},
        {{74}, P("TZuliDPGerarArqRPSPR0350"), P("TZuliDPConsultarLoteRPSPR0350"), C("TZuliCancelarNfsePR0350")},
        {{76},
         O("TnGeradorLoteAbase", "TnTransmitidorLoteAbase"),
         O("TnConsultadorNfseAbase"),
         O("TnCanceladorNfseAbase")},
        {{79}, P("TZuliDPGerarArqRPSEquiplano"), N, N},
        {{82}, P("TZuliDPGerarArqRPSBethaVersao2"), Lote, N},
        {{83}, P("TZuliDPGerarArqRPSSmarapd"), N, N},
        {{85}, P("TZuliDPGerarArqRPSMG0501"), N, N},
        {{95, 96}, P("TZuliDPGerarArqRPSPronimVersao2"), P("TZuliConsultarLoteRPSPronimVersao2"), N},
        {{97}, P("TZuliDPGerarArqRPSMGM"), P("TZuliDPConsultarLoteRPSMGM"), N},
        {{102},
         O("TnGeradorLoteMemory", "TnTransmitidorLoteMemory"),
         O("TnConsultadorNfseMemory"),
         O("TnCanceladorNfseMemory")},
        {{106}, P("TZuliDPGerarArqAracajuSE"), P("TZuliConsultarLoteRPSAracajuSE"), N},
        {{108}, P("TZuliDPGerarArqRPSSoftplan"), N, N},
        {{122}, O("TnGeradorLoteAracajuSE2", "TnTransmitidorLoteAracajuSE2"), N, N},
        {{126}, P("TZuliDPGerarArqRPSCoplan"), P("TZuliDPConsultarLoteRPSCoplan"), C("TZuliCancelarNfseCoplan")},
        {{134}, O("TnGeradorLoteRLZ", "TnTransmitidorLoteRLZ"), N, N},
        {{136},
         O("TnGeradorLoteIntersol", "TnTransmitidorLoteIntersol"),
         O("TnConsultadorNfseConam"),
         O("TnCanceladorNfseIntersol")},
        {{137},
         O("TnGeradorLoteManausAM", "TnTransmitidorLoteManausAM"),
         O("TnConsultadorNfseManausAM"),
         O("TnCanceladorNfseManausAM")},
        {{148}, O("TnGeradorSimplISSv2", "TnTransmitidorSimplISSv2"), N, O("TnCanceladorSimplISSV2")},
        {{152}, O("TnGeradorLotePublicSoft", "TnTransmitidorLotePublicSoft"), N, O("TnCanceladorNfsePublicSoft")},
        {{153},
         O("TnGeradorLoteTinus", "TnTransmitidorLoteTinus"),
         O("TnConsultadorNfseTinus"),
         O("TnCanceladorNfseTinus")},
        {{154}, O("TnGeradorLoteEddyData", "TnTransmitidorLoteEddyData"), N, O("TnCanceladorNfseEddyData")},
        {{156}, O("TnGeradorLoteVHSys"), O("TnConsultadorNfseVHSys"), O("TnCanceladorNfseVHSys")},
        {{159}, O("TnGeradorLoteTecnoSpeed"), O("TnConsultadorNfseTecnoSpeed"), O("TnCanceladorNfseTecnoSpeed")},
    };
    // Numbers that no row mentions keep default entries, so an unknown system looks the same as
    // one without any function.
    std::array<LinhaSistemaNfse, 256> r{};
    // Spreads each row over its numbers: {38, 80} writes the same three entries to r[38] and
    // r[80]. If a number stood in two rows, the later one would win without notice.
    for (const Linha& l : linhas)
      for (int c : l.codigos) r[c] = {l.gerador, l.consulta, l.cancelador};
    return r;
  }();
  return t;
}

inline constexpr int Joinville = 11;

// Being noreturn, it lets callers use the looked-up pointer right after their null check.
[[noreturn]] void Indisponivel(const char* chave, int sistema, const QString& nome) {
  throw Error(Vdconsts::text(chave, sistema, nome));
}

// The class is checked first so that an absent one is reported with the system number and class
// name, under the message key of the operation that needed it.
DMPtr<TnDMPowerParam> CriarProcesso(const QString& nome, const char* chaveIndisponivel, int sistema) {
  if (!FindClassInfo(nome)) Indisponivel(chaveIndisponivel, sistema, nome);
  return CriarDMNovoAs<TnDMPowerParam>(nome);
}

// The template argument must be the factory type under which the name was registered, because the
// registry holds its values as std::any. Each call runs the factory again.
template <class Fabrica>
auto CriarObjeto(const QString& nome, const char* chaveIndisponivel, int sistema) {
  const Fabrica* f = RegistroNfse::Buscar<Fabrica>(nome);
  if (!f) Indisponivel(chaveIndisponivel, sistema, nome);
  return (*f)();
}

// The adapter process under `nome`, checked to take what the factory hands it.
template <class Interface>
std::pair<DMPtr<TnDMPowerParam>, Interface*> CriarAdaptador(const char* nome, const char* chaveIndisponivel,
                                                            int sistema) {
  DMPtr<TnDMPowerParam> dm = CriarProcesso(QString::fromLatin1(nome), chaveIndisponivel, sistema);
  // The interface pointer refers to the same object that dm owns. It stays valid when dm is moved
  // out in the pair, but must not outlive that owner.
  auto* adaptador = dynamic_cast<Interface*>(dm.get());
  if (!adaptador) throw Error(QStringLiteral("Classe %1 não é do tipo esperado.").arg(QString::fromLatin1(nome)));
  return {std::move(dm), adaptador};
}

}  // namespace

// Names are stored in lower case, and Procurar and Remover fold them the same way, so case never
// matters. Registering a name again replaces the earlier factory.
void RegistroNfse::Registrar(const QString& nome, std::any fabrica) {
  Registro().insert(nome.toLower(), std::move(fabrica));
}

void RegistroNfse::Remover(const QString& nome) { Registro().remove(nome.toLower()); }

// The pointer leads into the shared map, so use it at once: a later Registrar or Remover may
// invalidate it.
const std::any* RegistroNfse::Procurar(const QString& nome) {
  const auto it = Registro().constFind(nome.toLower());
  return it == Registro().constEnd() ? nullptr : &it.value();
}

LinhaSistemaNfse TnNfseFactory::Linha(TnSistemaNFSe sistema, bool ignorarEnvio) {
  // A copy, so the replacement below affects this one call and leaves the shared table as it is.
  LinhaSistemaNfse linha = Tabela()[sistema];
  // Only the generator changes; query and canceller of system 11 stay those of its row. For other
  // systems the flag has no effect.
  if (sistema == Joinville && ignorarEnvio) linha.gerador = P("TZuliDPGerarArqRPSSC0137");
  return linha;
}

// True needs both a generator and absence from the file-only list: 154 gives true, 1 gives false
// because it is listed, and 9 gives false because it has no row.
bool TnNfseFactory::EnviaLote(TnSistemaNFSe sistema) {
  // The files for upload: the text layouts, Dueto, RS0080, Florianópolis's
  // requests and Equiplano.
  static const QSet<int> soArquivo{1, 8, 10, 14, 18, 20, 21, 28, 32, 46, 79, 83, 85};
  return Linha(sistema).gerador.tipo != TipoEntradaNfse::Nenhuma && !soArquivo.contains(sistema);
}

// Null means the system has no generator, so callers must check for it; a generator that is named
// but not available raises an error instead.
DMPtr<TnDMPowerParam> TnNfseFactory::CriarDPGerarLote(TnSistemaNFSe sistema, bool ignorarEnvio) {
  const EntradaNfse e = Linha(sistema, ignorarEnvio).gerador;
  const char* chave = "ZuliSNfseGeracaoIndisponivel";
  switch (e.tipo) {
    case TipoEntradaNfse::Processo:
      return CriarProcesso(e.nome, chave, sistema);
    case TipoEntradaNfse::Objeto: {
      std::unique_ptr<TnGeradorLote> gerador = CriarObjeto<FabricaGeradorLote>(e.nome, chave, sistema);
      std::unique_ptr<TnTransmitidorLote> transmissor;
      // Systems 40, 156, 159 and 160 name no transmitter, and the adapter then receives a null
      // one.
      if (!e.transmissor.isEmpty()) transmissor = CriarObjeto<FabricaTransmitidorLote>(e.transmissor, chave, sistema);
      auto [dm, adaptador] = CriarAdaptador<IAdaptadorGeradorTransmissor>(NomesNfse::AdaptadorGerador, chave, sistema);
      // Ownership of both objects passes to the adapter, so the returned process is all the caller
      // has to keep.
      adaptador->DefinirGeradorTransmissor(std::move(gerador), std::move(transmissor));
      // The explicit move is needed because dm is a structured binding, which a return statement
      // does not move by itself.
      return std::move(dm);
    }
    default:
      return nullptr;
  }
}

// Unlike CriarDPGerarLote, a system without an entry does not give null here: the switch falls
// through to the exceptions at the end.
DMPtr<TnDMPowerParam> TnNfseFactory::CriarDPConsulta(TnSistemaNFSe sistema) {
  const EntradaNfse e = Linha(sistema).consulta;
  const char* chave = "ZuliSNfseConsultaIndisponivel";
  // The query's callers catch EConsultarLote alone.
  try {
    switch (e.tipo) {
      case TipoEntradaNfse::Processo:
        return CriarProcesso(e.nome, chave, sistema);
      case TipoEntradaNfse::Objeto: {
        std::unique_ptr<TnConsultadorNfse> consultador = CriarObjeto<FabricaConsultadorNfse>(e.nome, chave, sistema);
        auto [dm, adaptador] = CriarAdaptador<IAdaptadorConsultador>(NomesNfse::AdaptadorConsulta, chave, sistema);
        adaptador->DefinirConsultador(std::move(consultador));
        return std::move(dm);
      }
      default:
        break;
    }
  } catch (const EConsultarLote&) {
    // Handled ahead of the general Error so that it passes on unchanged instead of being wrapped
    // again.
    throw;
  } catch (const Error& e) {
    // Only the message survives the change of type, for instance that of a class which is not
    // registered.
    throw EConsultarLote(e.mensagem());
  }
  // Reached only when there is no query entry; the message separates an office without any system
  // from a system that offers no query.
  if (sistema == SistemaNFSe::Nenhum) throw EConsultarLote(Vdconsts::text("ZuliSNfseEscritorioSemSistema"));
  throw EConsultarLote(Vdconsts::text("ZuliSNfseConsultaNaoDisponivel"));
}

// A SOAP call entry builds the canceller directly, while an object entry is first created and then
// handed to the registered adapter, so callers get the same pointer type either way.
TnCanceladorPtr TnNfseFactory::PegarClasseCancelarNfse(TnSistemaNFSe sistema, int codigoEscrit, const QString& pastaLog,
                                                       TnXMLDocument* xmlDocAux) {
  const EntradaNfse e = Linha(sistema).cancelador;
  const char* chave = "ZuliSNfseCancelamentoIndisponivel";
  switch (e.tipo) {
    case TipoEntradaNfse::ChamadaSoap: {
      const auto* f = RegistroNfse::Buscar<FabricaChamadaCancelamento>(e.nome);
      if (!f) Indisponivel(chave, sistema, e.nome);
      return (*f)(codigoEscrit, pastaLog, xmlDocAux);
    }
    case TipoEntradaNfse::Objeto: {
      std::unique_ptr<TnCanceladorNfse> cancelador = CriarObjeto<FabricaCanceladorNfse>(e.nome, chave, sistema);
      const QString adaptador = QString::fromLatin1(NomesNfse::AdaptadorCancelamento);
      const auto* f = RegistroNfse::Buscar<FabricaAdaptadorCancelamento>(adaptador);
      if (!f) Indisponivel(chave, sistema, adaptador);
      // The adapter takes ownership of the canceller along with the office, log folder and
      // auxiliary document that a SOAP call would receive.
      return (*f)(codigoEscrit, pastaLog, xmlDocAux, std::move(cancelador));
    }
    default:
      // Null tells the caller that the system has no canceller, as with 3 or 13. The pointer type
      // carries its own deleter, so an empty one is supplied.
      return TnCanceladorPtr(nullptr, [](TZuliCancelarNfseAbrasfGenerico*) {});
  }
}

std::optional<TnDadosSimplesNacional> TnNfseFactory::DadosSimplesNacional(int codigoEscrit) {
  const auto* leitor =
      RegistroNfse::Buscar<LeitorSimplesNacional>(QString::fromLatin1(NomesNfse::EscritorioSimplesNacional));
  // An empty result here means no reader is registered, which is not treated as an error, unlike
  // an absent class in the other methods.
  if (!leitor) return std::nullopt;
  return (*leitor)(codigoEscrit);
}

}  // namespace zuli::nfse
