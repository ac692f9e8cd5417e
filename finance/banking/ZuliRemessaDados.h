#pragma once
// The bases of a remittance or return run: the data object that the source
// and the bank's layout share (the run's TZuliDMRemessa, the current record,
// messages), the source and layout bases, and the managers that run them.
// Layouts register by class name; a name nobody registered is no layout.
#include "ZuliDMRemessa.h"

#include <platform/arquivo_seguro.h>
#include <platform/params.h>
#include <platform/registry.h>

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuli::remessa {

class TnRemessaDados {
 public:
  TnRemessaDados();
  virtual ~TnRemessaDados();
  TnRemessaDados(const TnRemessaDados&) = delete;
  TnRemessaDados& operator=(const TnRemessaDados&) = delete;

  // The run's rows; the managers hand the source's module to the layout.
  TZuliDMRemessa& Dados() const { return *FDados; }
  void CompartilharDados(const TnRemessaDados& outro) { FDados = outro.FDados; }
  // A text that names the run's rows for a report ("pCds"), valid while this
  // object or one that shares its rows lives.
  QString ReferenciaDados() const;
  static std::shared_ptr<TZuliDMRemessa> DadosDaReferencia(const QString& referencia);

  // The current record, by the data module's field names (case ignored). It
  // keeps its values from one title to the next until they are set again.
  void Set(const QString& campo, const QVariant& valor);
  QVariant Get(const QString& campo) const;
  // The same by the field's position, for a source that looks its fields up
  // once per run rather than once per title.
  int Coluna(const QString& campo) const;
  void SetColuna(int coluna, const QVariant& valor);
  QVariant GetColuna(int coluna) const;
  // Appends the current record as a row of the data module.
  void Adicionar(bool);
  // The same as a row read rather than inserted, for rows nobody edits
  // afterwards (an edit would keep a copy of the row as it was).
  void AdicionarPronto();

  void SetMensagem(const QString& texto) { FMensagens << texto; }
  void AdicionarMensagem(const QString& texto) { FMensagens << texto; }
  bool ProximaMsg() const { return FPosMsg < FMensagens.size(); }
  QString GetMensagem() { return FMensagens.value(FPosMsg++); }
  const QStringList& GetMensagens() const { return FMensagens; }

  // The run's parameters, set by the manager.
  platform::TnpqPowerParam* Params() const { return FParams; }
  void SetParams(platform::TnpqPowerParam* p) { FParams = p; }
  bool Sigcb = false;
  int Layout = 0;

 private:
  std::shared_ptr<TZuliDMRemessa> FDados;
  std::vector<std::optional<QVariant>> FRegistro;  // by column; empty until set
  // A date as a time-stamp field holds it (its local midnight, a time-zone
  // lookup), worked out once per date of the run.
  QHash<QDate, QVariant> FInicioDoDia;
  QStringList FMensagens;
  int FPosMsg = 0;
  platform::TnpqPowerParam* FParams = nullptr;
};

class TnOrigemRem : public TnRemessaDados {
 public:
  // Fills the data module with the run's titles.
  virtual void Gerar() = 0;
};

// The nineteen values a layout writes the file with, each named after the
// run's parameter it carries.
struct ValoresGravar {
  QString _ACodigoEscrit, _AData, _AMensagem, _ACaminhoArquivo, _AEmissaoBoleto, _ANossoNumero, _AJuro, _AMulta,
      _AProtesto, _AProtestoDias, _ACarteira, _APostagemTitulo, _ATipoCobranca, _AEspecieTitulo, _ABxaDevolucao,
      _ABxaDevolucaoDias, _AProducaoTeste;
  int _ACaixaConta = 0;
  QString _APrefixoNossoNumero;

  // (value's name, parameter's alias), in the order Gravar takes them.
  static const QList<QPair<QString, QString>>& Pares();
  static ValoresGravar DosParametros(const platform::TnpqPowerParam& params);
};

// What a remittance run hands its layout before it writes: the layout's
// number and the run's parameters by alias.
struct Corrida {
  int layout = 0;
  std::function<QString(const char* alias)> texto;
  std::function<QVariant(const char* coluna)> conta;
  // The parameter's text as the run has it; empty when the run has none.
  QString Texto(const char* alias) const { return texto ? texto(alias) : QString(); }
  int Inteiro(const char* alias) const { return Texto(alias).toInt(); }
  // A column of the chosen cash account's row; null when there is none.
  QVariant Conta(const char* coluna) const { return conta ? conta(coluna) : QVariant(); }
  // The destination folder (pCaminhoPastaDestino) ending in its separator; empty when none.
  QString Pasta() const;
};

// The file names some banks fix: Unicred's "<prefix><account><digit><file>_0060_<ddMMyyyy>_<file>.REM"
// alone (refused, naming it, when the account lacks a column), and SICOOB's
// "CBR<yyyyMMdd><file, two digits>.REM" in the destination folder.
QString NomeArquivoUnicred(const Corrida& c, const QString& prefixo);
QString NomeArquivoCbr(const Corrida& c);

class TnDestinoRem : public TnRemessaDados {
 public:
  // True, with the account's code in `caixaConta`, when a cash account has
  // this bank, agency and account.
  virtual bool VerificarCfgBancaria(QVariant& caixaConta, int banco, int agencia, double conta, const QString& texto);
  virtual void Gravar(const ValoresGravar& v) = 0;

  // The file a layout writes: it reaches its path only through ConfirmarArquivo,
  // which the run calls as it commits; until then nothing is at the path, and
  // a run that fails leaves nothing there (not a partial file).
  QIODevice& AbrirArquivo(const QString& caminho);
  bool TemArquivo() const { return FArquivo != nullptr; }
  void ConfirmarArquivo();
  void DescartarArquivo() { FArquivo.reset(); }
  virtual void Ler(const QString& codigoEscrit, const QString& caminhoArquivo, const QString& tipoCobranca,
                   const QDate& dataBaixa);

  // Takes what this layout needs of the run (its wallet, its fine day, its
  // acceptance...) before Gravar; most take nothing.
  virtual void LerCorrida(const Corrida&) {}
  // The bank whose numbers a correspondent's layout sends; 0 for none.
  virtual int BancoCorrespondente() const { return 0; }
  // Whether the layout takes boletos the bank issues and numbers (pEmissaoBoleto 3).
  virtual bool BancoEmiteENumera() const { return false; }
  // A run this layout cannot write, before any title is read: the text the
  // run states as its error (empty: none), or an Error raised that stops it.
  virtual QString Recusa(const Corrida&) const { return {}; }
  // The file's path where the bank fixes its name; empty: the path the run has.
  virtual QString NomeArquivo(const Corrida&) const { return {}; }

 private:
  std::unique_ptr<platform::ArquivoSeguro> FArquivo;
};

// A layout that writes from one record per title.
class TnDestinoRemComRecord : public TnDestinoRem {
 public:
  void Gravar(const ValoresGravar& v) final { GravarComRecord(v); }
  virtual void GravarComRecord(const ValoresGravar& v) = 0;
};

// Layouts by class name.
using FabricaDestino = std::function<std::unique_ptr<TnDestinoRem>()>;
std::unique_ptr<TnDestinoRem> CriarDestino(const QString& classe);
bool DestinoRegistrado(const QString& classe);

// A list a layout puts on the remittance form in place of the form's own:
// its items ("caption=value", one a line) and the value proposed. No items:
// the form's own list, with this value proposed.
struct Opcoes {
  QString itens;
  QString valor;
  bool operator==(const Opcoes&) const = default;
};

// What the remittance form asks for a layout beyond what it asks of every one.
struct FormularioRemessa {
  // The parameters, by alias, that the form asks only of the layouts taking
  // them (pCarteira, pAceite, pPostagemTitulo...).
  QStringList toma;
  // The parameters the form asks of every layout that this one does without.
  QStringList dispensa;
  // Lists in place of the form's, by alias.
  QList<QPair<QString, Opcoes>> listas;
  // The title's species and the one proposed; no items: an empty list.
  Opcoes especies;
  // The species when the bank issues the boleto (pEmissaoBoleto 1), where they differ.
  std::optional<Opcoes> especiesBancoEmite;
  // The code of the layout's own pEmissaoBoleto list at which the clerk gives
  // the first nosso número, as at "Banco Emite"; 0: none.
  int emissaoComNossoNumero = 0;

  bool Toma(const char* alias) const { return toma.contains(QLatin1String(alias), Qt::CaseInsensitive); }
  bool Dispensa(const char* alias) const { return dispensa.contains(QLatin1String(alias), Qt::CaseInsensitive); }
  // The layout's list for the parameter; null: the form's own.
  const Opcoes* Lista(const char* alias) const;
  bool operator==(const FormularioRemessa&) const = default;
};

// The species codes of the banks' standard, 1 to 22 ("caption=code", one a
// line, ending in a line break), that several layouts offer.
QString EspeciesPadrao();

// A layout's row in the remittance run's list: its number, its caption, the
// cash accounts' banks it writes for (none: listed, and refused) and what the
// form asks for it. Rows of one number declare one form.
struct LeiauteRemessa {
  int numero = 0;
  const char* legenda = "";
  std::vector<int> bancos;
  FormularioRemessa formulario;
};
// A layout's row in the return run's list.
struct LeiauteRetorno {
  int numero = 0;
  const char* legenda = "";
  bool tarifa = false;        // the layout takes pImportarTarifa
  bool ofereceTarifa = true;  // and the form offers it
  int digitosConvenio = -1;   // the agreement's digits it reads; 0: by pConvenioSeisDigitos; -1: its own
  bool tipoCobranca = false;  // the form asks pTipoCobranca
};
// Everything the runs know of a layout, registered by the layout's own file:
// both lists are built from these.
struct Descritor {
  QString classe;
  FabricaDestino fabrica;
  std::vector<LeiauteRemessa> remessas;
  std::vector<LeiauteRetorno> retornos;
};
// The registered layouts, by class name.
std::vector<const Descritor*> Descritores();

class RegistroDestino {
 public:
  explicit RegistroDestino(Descritor descritor);
  // Another factory for a class (a test's), its rows kept; undone with this object.
  RegistroDestino(const QString& classe, FabricaDestino fabrica);
  ~RegistroDestino();
  RegistroDestino(const RegistroDestino&) = delete;
  RegistroDestino& operator=(const RegistroDestino&) = delete;

 private:
  QString FClasse;
  std::optional<Descritor> FAnterior;
};

// Runs a source into a layout (remittance) or a layout's reading (return).
class TnGerente {
 public:
  TnGerente(TnOrigemRem* origem, TnDestinoRem* destino, platform::TnpqPowerParam* params)
      : FOrigem(origem), FDestino(destino), FParams(params) {}
  virtual ~TnGerente() = default;
  virtual void Executar() = 0;
  TZuliDMRemessa& Resultado() const;

 protected:
  TnOrigemRem* FOrigem;
  TnDestinoRem* FDestino;
  platform::TnpqPowerParam* FParams;
};

class TnGerenteRemessa : public TnGerente {
 public:
  using TnGerente::TnGerente;
  // The source's Gerar, then the layout's Gravar over the same rows.
  void Executar() override;
};

class TnGerenteRetorno : public TnGerente {
 public:
  using TnGerente::TnGerente;
  // The layout's Ler with pCodigoEscrit, pCaminhoArquivo, pTipoCobranca and
  // pDataBaixa (a null date when empty).
  void Executar() override;
};

}  // namespace zuli::remessa
