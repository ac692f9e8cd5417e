// The provider factory over every system code: what each code creates, with
// stand-ins registered under the table's names and without them.
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QHash>
#include <gtest/gtest.h>
#include <map>

#include "ZuliNFSeFactory.h"

using namespace platform;
using namespace zuli::nfse;

// Stands in for the SOAP cancellation family: it only keeps what it was made for.
class TZuliCancelarNfseAbrasfGenerico {
 public:
  virtual ~TZuliCancelarNfseAbrasfGenerico() = default;
  QString nome;
  int escritorio = 0;
  QString pasta;
  // Stays empty for a call object, which is how Cancelador() tells a "C:" result from an "O:" one.
  QString cancelador;  // the wrapped object-model canceller, for the adapter
};

namespace {

// What a row should give: "P:Name" a registered process, "O:Gen+Trans" an
// object-model pair ("O:Gen+" without transmitter), "C:Name" a call object.
struct Esperado {
  // A null entry means that the factory creates nothing for that step. For gerador and cancelador
  // the test then expects an empty string, for consulta an error text.
  const char* gerador;
  const char* consulta;
  const char* cancelador;
};

// Expected results by system code, built once on the first call. Codes absent from the map are
// tested too, as if their row held three null entries.
const std::map<int, Esperado>& Tabela() {
  static const std::map<int, Esperado> t = [] {
    std::map<int, Esperado> m;
    // The rows keep raw pointers, which stay valid because they all point to string literals.
    const char* lote = "P:TZuliDPConsultarLoteRPS";
    // Gives the same row to several codes, as {4, 5} do for Ipm. It assigns, so a code listed
    // twice would silently keep the later row.
    auto put = [&m](std::initializer_list<int> cs, Esperado e) {
      for (int c : cs) m[c] = e;
    };
    put({1}, {"P:TZuliDPGerarArqRPSRS0080", nullptr, nullptr});
    put({2}, {"P:TZuliDPGerarArqRPSBetha", lote, nullptr});
    put({3}, {"P:TZuliDPGerarArqRPSNotaControl", lote, nullptr});
    put({4, 5}, {"P:TZuliDPGerarArqRPSIpm", lote, nullptr});
    put({6, 58}, {"P:TZuliDPGerarArqRPSGinfesGissOnline", lote, nullptr});
    put({7}, {"P:TZuliDPGerarArqRPSDSF", lote, nullptr});
    put({8}, {"P:TZuliDPGerarArqRPSDueto", nullptr, nullptr});
    put({10}, {"P:TZuliDPGerarArqRPSSC0037", nullptr, nullptr});
    // This row holds for ignorarEnvio false. With true, code 11 gives a process that is not in
    // this table, so FabricaNfseCasos checks it apart.
    put({11}, {"O:TnGeradorLoteJoinvilleSC+TnTransmitidorLoteJoinvilleSC", "O:TnConsultadorNfseJoinvilleSC",
               "O:TnCanceladorNfseJoinvilleSC"});
    put({12}, {"P:TZuliDPGerarArqRPSSC0126", "P:TZuliConsultarLoteRPSSC0126", nullptr});
    put({13}, {"P:TZuliDPGerarArqRPSPR0094", lote, nullptr});
    put({14}, {"P:TZuliDPGerarArqRPSPE0132", nullptr, nullptr});
    put({15}, {"P:TZuliDPGerarArqRPSRN0089", "P:TZuliDPConsultarLoteRpsRN0089", nullptr});
    put({16}, {"P:TZuliDPGerarArqRPSPR0119", "P:TZuliConsultarLoteRPSPR0119", nullptr});
    put({17}, {"P:TZuliDPGerarArqRPSGovDigitalWS", "P:TZuliDPConsultarLoteRpsGovDigitalWS",
               "C:TZuliCancelarNfseGovDigitalWS"});
    put({18}, {"P:TZuliDPGerarArqRPSSC0088", nullptr, nullptr});
    put({19}, {"P:TZuliDPGerarArqRPSPR0209", "P:TZuliDPConsultarLoteRPSPR0209", nullptr});
    put({20}, {"P:TZuliDPGerarArqRPSSP0529", nullptr, nullptr});
    put({21}, {"P:TZuliDPGerarArqRPSSP0563", "P:TZuliDPConsultarLoteRpsSP0563", nullptr});
    put({25}, {"P:TZuliDPGerarArqRPSDigifred", "P:TZuliDPConsultarLoteRPSDigifred", nullptr});
    put({28}, {"P:TZuliDPGerarArqRPSGeisWeb", nullptr, nullptr});
    put({29, 34}, {"P:TZuliDPGerarArqRPSPronim", "P:TZuliConsultarLoteRPSPronim", nullptr});
    put({30}, {"P:TZuliDPGerarArqRPSSP0032", "P:TZuliDPConsultarLoteRPSSP0032", nullptr});
    put({31}, {"P:TZuliDPGerarArqRPSPE0111", "P:TZuliConsultarLoteRPSPE0111", nullptr});
    put({32}, {"P:TZuliDPGerarArqRPSRS0080Espec", nullptr, nullptr});
    put({35}, {"O:TnGeradorLotePublica+TnTransmitidorLotePublica", "O:TnConsultadorNfsePublica",
               "O:TnCanceladorNfsePublica"});
    put({36}, {"O:TnGeradorLoteADM+TnTransmitidorLoteADM", nullptr, "O:TnCanceladorNfseADM"});
    put({37}, {"P:TZuliDPGerarArqRPSRO0017", "P:TZuliDPConsultarLoteRPSRO0017", nullptr});
    put({38, 80}, {"P:TZuliDPGerarArqRPSSimplISS", "P:TZuliDPConsultarLoteRPSRSSimplISS", nullptr});
    // The trailing plus matters: DescreverProcesso() writes generator, plus, transmitter, and a
    // missing transmitter leaves an empty name after the plus. Without it the comparison for codes
    // 40 and 160 would fail.
    put({40, 160}, {"O:TnGeradorLoteSIGISS+", "O:TnConsultadorNfseSIGISS", "O:TnCanceladorNfseSIGISS"});
    put({41}, {"P:TZuliDPGerarArqRPSPB0096", "P:TZuliDPConsultarLoteRPSPB0096", nullptr});
    put({42}, {"P:TZuliDPGerarArqRPSMG0420", "P:TZuliDPConsultarLoteRPSMG0420", nullptr});
    put({44}, {"P:TZuliDPGerarArqRPSIssWeb", "P:TZuliDPConsultarLoteRpsIssWeb", "C:TZuliCancelarNfseIssWeb"});
    put({46}, {"P:TZuliDPGerarArqRPSBauhaus", nullptr, nullptr});
    // The three steps are independent of each other: this code generates through a process,
    // consults through an object and cancels through a call object.
    put({47}, {"P:TZuliDPGerarArqRPSConam", "O:TnConsultadorNfseConam", "C:TZuliCancelarNfseConam"});
    put({49}, {"P:TZuliDPGerarArqRPSRS0148", nullptr, nullptr});
    put({51}, {"P:TZuliDPGerarArqRPSRS0399", "P:TZuliDPConsultarLoteRPSAbrasf", nullptr});
    put({56}, {"P:TZuliDPGerarArqRPSGO0095", "P:TZuliDPConsultarLoteRPSGO0095", nullptr});
    put({59}, {"P:TZuliDPGerarArqRpsDBSeller", "P:TZuliDPConsultarLoteRpsDBSeller", "C:TZuliCancelarNfseDBSeller"});
    put({62}, {"P:TZuliDPGerarArqRPSMG0066", "P:TZuliDPConsultarLoteRPSMG0066", nullptr});
    put({66}, {"P:TZuliDPGerarArqRPSRS0326", "P:TZuliDPConsultarLoteRPSMG0066", nullptr});
    put({67}, {"P:TZuliDPGerarArqRPSFissLex", "P:TZuliDPConsultarLoteRPSFissLex", nullptr});
    put({69, 98}, {"P:TZuliDPGerarArqRPSRS0096", "P:TZuliDPConsultarLoteRpsRS0096", nullptr});
    put({74}, {"P:TZuliDPGerarArqRPSPR0350", "P:TZuliDPConsultarLoteRPSPR0350", "C:TZuliCancelarNfsePR0350"});
    put({76}, {"O:TnGeradorLoteAbase+TnTransmitidorLoteAbase", "O:TnConsultadorNfseAbase", "O:TnCanceladorNfseAbase"});
    put({79}, {"P:TZuliDPGerarArqRPSEquiplano", nullptr, nullptr});
    put({82}, {"P:TZuliDPGerarArqRPSBethaVersao2", lote, nullptr});
    put({83}, {"P:TZuliDPGerarArqRPSSmarapd", nullptr, nullptr});
    put({85}, {"P:TZuliDPGerarArqRPSMG0501", nullptr, nullptr});
    put({95, 96}, {"P:TZuliDPGerarArqRPSPronimVersao2", "P:TZuliConsultarLoteRPSPronimVersao2", nullptr});
    put({97}, {"P:TZuliDPGerarArqRPSMGM", "P:TZuliDPConsultarLoteRPSMGM", nullptr});
    put({102},
        {"O:TnGeradorLoteMemory+TnTransmitidorLoteMemory", "O:TnConsultadorNfseMemory", "O:TnCanceladorNfseMemory"});
    put({106}, {"P:TZuliDPGerarArqAracajuSE", "P:TZuliConsultarLoteRPSAracajuSE", nullptr});
    put({108}, {"P:TZuliDPGerarArqRPSSoftplan", nullptr, nullptr});
    put({122}, {"O:TnGeradorLoteAracajuSE2+TnTransmitidorLoteAracajuSE2", nullptr, nullptr});
    put({126}, {"P:TZuliDPGerarArqRPSCoplan", "P:TZuliDPConsultarLoteRPSCoplan", "C:TZuliCancelarNfseCoplan"});
    put({134}, {"O:TnGeradorLoteRLZ+TnTransmitidorLoteRLZ", nullptr, nullptr});
    // The consultation object is the one code 47 uses, so the name comes up twice while StandIns
    // registers the table.
    put({136}, {"O:TnGeradorLoteIntersol+TnTransmitidorLoteIntersol", "O:TnConsultadorNfseConam",
                "O:TnCanceladorNfseIntersol"});
    put({137}, {"O:TnGeradorLoteManausAM+TnTransmitidorLoteManausAM", "O:TnConsultadorNfseManausAM",
                "O:TnCanceladorNfseManausAM"});
    put({148}, {"O:TnGeradorSimplISSv2+TnTransmitidorSimplISSv2", nullptr, "O:TnCanceladorSimplISSV2"});
    put({152}, {"O:TnGeradorLotePublicSoft+TnTransmitidorLotePublicSoft", nullptr, "O:TnCanceladorNfsePublicSoft"});
    put({153}, {"O:TnGeradorLoteTinus+TnTransmitidorLoteTinus", "O:TnConsultadorNfseTinus", "O:TnCanceladorNfseTinus"});
    put({154}, {"O:TnGeradorLoteEddyData+TnTransmitidorLoteEddyData", nullptr, "O:TnCanceladorNfseEddyData"});
    put({156}, {"O:TnGeradorLoteVHSys+", "O:TnConsultadorNfseVHSys", "O:TnCanceladorNfseVHSys"});
    put({159}, {"O:TnGeradorLoteTecnoSpeed+", "O:TnConsultadorNfseTecnoSpeed", "O:TnCanceladorNfseTecnoSpeed"});
    return m;
  }();
  return t;
}

// A process stand-in that knows the name it was created under.
class ProcessoNomeado : public TnDMPowerParam {
 public:
  QString nome;
};

template <class Base>
class ObjetoNomeado : public Base {
 public:
  explicit ObjetoNomeado(QString n) : nome(std::move(n)) {}
  QString nome;
};
class GeradorNomeado : public ObjetoNomeado<TnGeradorLote> {
 public:
  using ObjetoNomeado::ObjetoNomeado;
  // The tests look at which object was created and do not run it, so an empty response is enough
  // here and in the three classes below.
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest&) override { return {}; }
};
class TransmissorNomeado : public ObjetoNomeado<TnTransmitidorLote> {
 public:
  using ObjetoNomeado::ObjetoNomeado;
  TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest&) override { return {}; }
};
class ConsultadorNomeado : public ObjetoNomeado<TnConsultadorNfse> {
 public:
  using ObjetoNomeado::ObjetoNomeado;
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest&) override { return {}; }
};
class CanceladorNomeado : public ObjetoNomeado<TnCanceladorNfse> {
 public:
  using ObjetoNomeado::ObjetoNomeado;
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest&) override { return {}; }
};

template <class T>
QString NomeDe(const T* p) {
  return p ? dynamic_cast<const ObjetoNomeado<T>*>(p)->nome : QString();
}

// Receives the pair that the factory built and owns it, so the raw pointers it hands out last as
// long as the adapter. Its inherited nome stays empty, since it is created through fabrica<> and
// not by Processo(); it is described by its two parts instead.
class AdaptadorGerador : public ProcessoNomeado, public IAdaptadorGeradorTransmissor {
 public:
  void DefinirGeradorTransmissor(std::unique_ptr<TnGeradorLote> g, std::unique_ptr<TnTransmitidorLote> t) override {
    g_ = std::move(g);
    t_ = std::move(t);
  }
  TnGeradorLote* GeradorLote() const override { return g_.get(); }
  TnTransmitidorLote* TransmitidorLote() const override { return t_.get(); }
  std::unique_ptr<TnGeradorLote> g_;
  std::unique_ptr<TnTransmitidorLote> t_;
};

class AdaptadorConsulta : public ProcessoNomeado, public IAdaptadorConsultador {
 public:
  void DefinirConsultador(std::unique_ptr<TnConsultadorNfse> c) override { c_ = std::move(c); }
  TnConsultadorNfse* Consultador() const override { return c_.get(); }
  std::unique_ptr<TnConsultadorNfse> c_;
};

// Builds the canceller that both cancellation factories return. The deleter travels with the
// pointer, so the object is destroyed by the same code that allocated it. An obj left empty marks
// a plain call object.
TnCanceladorPtr NovoCancelador(const QString& nome, int escritorio, const QString& pasta, const QString& obj = {}) {
  auto* c = new TZuliCancelarNfseAbrasfGenerico;
  c->nome = nome;
  c->escritorio = escritorio;
  c->pasta = pasta;
  c->cancelador = obj;
  return TnCanceladorPtr(c, [](TZuliCancelarNfseAbrasfGenerico* p) { delete p; });
}

// Every name of the table, registered as the kind the table gives it.
class StandIns {
 public:
  // Goes through the table and offers each entry to the helpers, which ignore entries whose prefix
  // is not theirs. That is why gerador can go to Processo() and to Objeto() without a test here.
  StandIns() {
    for (const auto& [codigo, e] : Tabela()) {
      Processo(e.gerador);
      Processo(e.consulta);
      Objeto<FabricaGeradorLote, GeradorNomeado>(e.gerador, 0);
      // The same gerador entry is read a second time, now for the part after the plus.
      Objeto<FabricaTransmitidorLote, TransmissorNomeado>(e.gerador, 1);
      Objeto<FabricaConsultadorNfse, ConsultadorNomeado>(e.consulta, 0);
      Objeto<FabricaCanceladorNfse, CanceladorNomeado>(e.cancelador, 0);
      // Call objects are registered here and not in Objeto(), because their factory takes the
      // office, the folder and the document instead of no arguments. The + 2 skips the "C:"
      // prefix.
      if (e.cancelador && e.cancelador[0] == 'C') {
        const QString nome = QString::fromLatin1(e.cancelador + 2);
        Guardar(nome, FabricaChamadaCancelamento([nome](int escr, const QString& pasta, TnXMLDocument*) {
                  return NovoCancelador(nome, escr, pasta);
                }));
      }
    }
    // Not in the table: code 11 asks for it when ignorarEnvio is true.
    Processo("P:TZuliDPGerarArqRPSSC0137");
    // Spelled as the class is: the factory asks for "TZuliDPGerarArqRPSObj".
    classes_.push_back(std::make_unique<ClassRegistrar>(
        ClassInfo{.name = "TZuliDPGerarArqRpsObj", .kind = "DP", .create = fabrica<AdaptadorGerador>}));
    classes_.push_back(std::make_unique<ClassRegistrar>(
        ClassInfo{.name = "TZuliDPConsultarLoteRpsObj", .kind = "DP", .create = fabrica<AdaptadorConsulta>}));
    // The adapter's factory takes ownership of the object-model canceller. Its name is copied into
    // the result before the object goes away with the parameter c, so Cancelador() can still
    // report it.
    Guardar("TZuliDPCancelarNfseObj", FabricaAdaptadorCancelamento([](int escr, const QString& pasta, TnXMLDocument*,
                                                                      std::unique_ptr<TnCanceladorNfse> c) {
              return NovoCancelador("TZuliDPCancelarNfseObj", escr, pasta, NomeDe(c.get()));
            }));
  }

 private:
  // Registers a "P:" entry under its name. The lambda copies that name into each process it
  // creates, so DescreverProcesso() can tell which registration the factory picked.
  void Processo(const char* e) {
    if (!e || e[0] != 'P') return;
    const QString nome = QString::fromLatin1(e + 2);
    // Many rows share a process, TZuliDPConsultarLoteRPS above all, so a name already registered
    // is left alone.
    if (FindClassInfo(nome)) return;
    classes_.push_back(std::make_unique<ClassRegistrar>(ClassInfo{.name = nome, .kind = "DP", .create = [nome] {
                                                                    auto p = std::make_unique<ProcessoNomeado>();
                                                                    p->nome = nome;
                                                                    return p;
                                                                  }}));
  }
  // Part `parte` of an "O:" entry: 0 the object, 1 the transmitter.
  template <class Fabrica, class T>
  void Objeto(const char* e, int parte) {
    // For "O:TnGeradorLoteSIGISS+" the split gives the name and an empty string: part 0 is
    // registered and part 1 is skipped. An entry without a plus has part 0 alone.
    if (!e || e[0] != 'O') return;
    const QStringList partes = QString::fromLatin1(e + 2).split(u'+');
    if (parte >= partes.size() || partes[parte].isEmpty()) return;
    const QString nome = partes[parte];
    // The Fabrica type, not the name, tells the registry which kind of object this is. A name
    // registered with another kind is refused, as the last factory test shows.
    Guardar(nome, Fabrica([nome] { return std::make_unique<T>(nome); }));
  }
  template <class Fabrica>
  void Guardar(const QString& nome, Fabrica f) {
    // Keeps the first registration of a name, for objects that several rows use, such as
    // TnConsultadorNfseConam in codes 47 and 136.
    if (RegistroNfse::Procurar(nome)) return;
    objetos_.push_back(std::make_unique<ObjetoNfseRegistrar>(nome, std::move(f)));
  }
  // The registrars live exactly as long as the StandIns object. The tests count on the names being
  // gone from the registries once it is destroyed.
  std::vector<std::unique_ptr<ClassRegistrar>> classes_;
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> objetos_;
};

// Turns a created process back into the notation of the table, so that a result can be compared
// with an entry as plain text. Null becomes an empty string.
QString DescreverProcesso(TnDMPowerParam* dm) {
  if (!dm) return QString();
  // The adapters are tried first because they are ProcessoNomeado too; the last line would
  // otherwise describe them by their empty name.
  if (auto* a = dynamic_cast<AdaptadorGerador*>(dm))
    return "O:" + NomeDe(a->GeradorLote()) + u'+' + NomeDe(a->TransmitidorLote());
  if (auto* a = dynamic_cast<AdaptadorConsulta*>(dm)) return "O:" + NomeDe(a->Consultador());
  return "P:" + dynamic_cast<ProcessoNomeado*>(dm)->nome;
}

// Runs the factory and reduces each outcome to one string: a table entry, empty for nothing
// created, or "erro:" and the message.
QString Gerador(int codigo, bool ignorarEnvio = false) {
  try {
    // The returned owner is a temporary that lasts until the end of this statement, so the process
    // is still alive while it is being described.
    return DescreverProcesso(TnNfseFactory::CriarDPGerarLote(codigo, ignorarEnvio).get());
  } catch (const Error& e) {
    return "erro:" + e.mensagem();
  }
}

QString Consulta(int codigo) {
  try {
    return DescreverProcesso(TnNfseFactory::CriarDPConsulta(codigo).get());
  } catch (const EConsultarLote& e) {
    return "erro:" + e.mensagem();
  }
}

// Also checks that office and folder reach the canceller unchanged, whichever way it is made. The
// values 9 and "/tmp/logs/" are arbitrary but have to match the expectations below.
QString Cancelador(int codigo) {
  try {
    TnCanceladorPtr c = TnNfseFactory::PegarClasseCancelarNfse(codigo, 9, "/tmp/logs/", nullptr);
    if (!c) return QString();
    EXPECT_EQ(c->escritorio, 9);
    EXPECT_EQ(c->pasta, "/tmp/logs/");
    return c->cancelador.isEmpty() ? "C:" + c->nome : "O:" + c->cancelador;
  } catch (const Error& e) {
    return "erro:" + e.mensagem();
  }
}

// Written out in full instead of read through Vdconsts, so a change of wording shows up as a
// failure.
const QString SemSistema = "erro:Escritório informado não está vinculado a um sistema de NFSe.";
const QString SemConsulta =
    "erro:Consulta de Lote RPS não está disponível para o sistema NFSe associado ao escritório informado.";

// The first name of an entry, as the missing-class texts give it.
QString PrimeiroNome(const char* e) { return QString::fromLatin1(e + 2).section(u'+', 0, 0); }

class FabricaNfse : public ::testing::TestWithParam<int> {};

// Each code runs twice: first with every class of the table registered, then with none, when the
// same entries must turn into messages that name the missing class. Codes without an entry must
// give the same result in both halves.
TEST_P(FabricaNfse, GivesTheTableClassesWithStandInsAndNamesTheMissingOnesWithout) {
  const int codigo = GetParam();
  const auto it = Tabela().find(codigo);
  // A code outside the table, such as 9, expects no generator, no canceller and the consultation
  // error.
  const Esperado e = it == Tabela().end() ? Esperado{nullptr, nullptr, nullptr} : it->second;
  // Code 0 means an office without a system and has its own text; the other codes without
  // consultation share the general one.
  const QString semConsulta = codigo == 0 ? SemSistema : SemConsulta;
  {
    SCOPED_TRACE("com as classes");
    // Has to end with this block, since the second half needs the registries empty again.
    StandIns standIns;
    EXPECT_EQ(Gerador(codigo), e.gerador ? QString::fromLatin1(e.gerador) : QString());
    EXPECT_EQ(Consulta(codigo), e.consulta ? QString::fromLatin1(e.consulta) : semConsulta);
    EXPECT_EQ(Cancelador(codigo), e.cancelador ? QString::fromLatin1(e.cancelador) : QString());
  }
  SCOPED_TRACE("sem as classes");
  // Builds the expected text from the code and the first name of the entry. For
  // "O:TnGeradorLoteRLZ+TnTransmitidorLoteRLZ" that is TnGeradorLoteRLZ, so the message must name
  // the generator, although the transmitter and the adapter are missing as well.
  const auto falta = [codigo](const char* chave, const char* entrada) {
    return "erro:" + Vdconsts::text(chave, codigo, PrimeiroNome(entrada));
  };
  EXPECT_EQ(Gerador(codigo), e.gerador ? falta("ZuliSNfseGeracaoIndisponivel", e.gerador) : QString());
  EXPECT_EQ(Consulta(codigo), e.consulta ? falta("ZuliSNfseConsultaIndisponivel", e.consulta) : semConsulta);
  EXPECT_EQ(Cancelador(codigo), e.cancelador ? falta("ZuliSNfseCancelamentoIndisponivel", e.cancelador) : QString());
}

// Range leaves out its end, so this covers 0 to 255, well past 160, the highest code in the table.
INSTANTIATE_TEST_SUITE_P(Codigos, FabricaNfse, ::testing::Range(0, 256));

TEST(FabricaNfseCasos, Code11GeneratesOnlyThroughItsOwnProcessAndTheMissingTextIsExact) {
  {
    StandIns standIns;
    EXPECT_EQ(Gerador(11, true), "P:TZuliDPGerarArqRPSSC0137");
    EXPECT_EQ(Gerador(11, false), "O:TnGeradorLoteJoinvilleSC+TnTransmitidorLoteJoinvilleSC");
    // Only code 11 looks at the generate-only switch.
    EXPECT_EQ(Gerador(13, true), "P:TZuliDPGerarArqRPSPR0094");
  }
  EXPECT_EQ(Gerador(41),
            "erro:Geração de lote RPS do sistema de NFS-e 41 não está disponível nesta instalação "
            "(TZuliDPGerarArqRPSPB0096).");
  // The switch also decides which class is reported missing: the process, not
  // TnGeradorLoteJoinvilleSC.
  EXPECT_EQ(Gerador(11, true),
            "erro:Geração de lote RPS do sistema de NFS-e 11 não está disponível nesta instalação "
            "(TZuliDPGerarArqRPSSC0137).");
}

TEST(FabricaNfseCasos, ANameThatStandsForAnotherKindIsRefused) {
  // A transmitter registered where the table expects a generator.
  const ObjetoNfseRegistrar errado("TnGeradorLoteRLZ",
                                   FabricaTransmitidorLote([] { return std::make_unique<TransmissorNomeado>("x"); }));
  EXPECT_EQ(Gerador(134), "erro:Classe TnGeradorLoteRLZ não é do tipo esperado.");
}

}  // namespace

namespace {

// falta() builds its expected texts from the first three identifiers. The streamed id tells which
// one has no text.
TEST(MensagensNfseCore, IdentifiersHaveTexts) {
  for (const char* id :
       {"ZuliSNfseGeracaoIndisponivel", "ZuliSNfseConsultaIndisponivel", "ZuliSNfseCancelamentoIndisponivel",
        "ZuliSNfseEscritorioSemSistema", "ZuliSNfseConsultaNaoDisponivel"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace
