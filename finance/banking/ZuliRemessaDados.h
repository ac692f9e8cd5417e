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

  // Settings the remittance process gives some layouts.
  int Carteira = 0;
  int VariacaoCarteira = 0;
  int DiaCobrancaMulta = 0;
  int AceiteByte = 0;
  bool Aceite = false;
  int FormaNegativacao = 0;
  int NumeroDiasNegativacaoAutomatica = 0;
  QString IdentificacaoOcorrencia;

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
class RegistroDestino {
 public:
  RegistroDestino(const QString& classe, FabricaDestino fabrica);
  ~RegistroDestino();
  RegistroDestino(const RegistroDestino&) = delete;
  RegistroDestino& operator=(const RegistroDestino&) = delete;

 private:
  QString FClasse;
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
