#pragma once
#include <optional>
// "Gerar Arquivo Remessa Bancária": one office, one cash account and a bank
// layout. The form adapts its parameters to the layout and keeps the values
// last used with each layout; the run checks that the layout fits the
// account's bank, names the file, numbers the titles and has the layout write
// them. Title numbers, the layout's file counter and the file appear together
// or not at all.
#include "ZuliOrigemRemessa.h"
#include "ZuliRemessaDados.h"

#include <platform/process.h>

#include <QHash>
#include <memory>

// The run's parameters its report "ZuliRRRemessa" takes, in the report's order.
inline constexpr const char* ParametrosRelatorioRemessa[] = {"pCodigoEscrit",
                                                             "pContaCaixa",
                                                             "pData",
                                                             "pSerieNS",
                                                             "pNotaInicial",
                                                             "pNotaFinal",
                                                             "pNumeroDctoInicial",
                                                             "pNumeroDctoFinal",
                                                             "pMensagem",
                                                             "pCaminhoArquivo",
                                                             "pLayout",
                                                             "pCarteira",
                                                             "pTipoCobranca",
                                                             "pPostagemTitulo",
                                                             "pEmissaoBoleto",
                                                             "pNossoNumero",
                                                             "pJuro",
                                                             "pMulta",
                                                             "pProtesto",
                                                             "pProtestoDias",
                                                             "pIdentificacaoOcorrencia"};

class TZuliDPGerarRemessa : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarRemessa();
  ~TZuliDPGerarRemessa() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void DataModuleCreate() override;
  void ValidarDado() override;
  void AntesExecutareAbrirTransacao() override;
  void Executar() override;
  void DepoisExecutareFecharTransacao() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void npqPowerParamParamEnter(platform::TnpqParamItem& item) override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  // Thirty-six parameters: tall enough to show most without scrolling.
  std::pair<int, int> PegarTamanhoForm() const override { return {680, 900}; }

  // Once the form (or a headless run) has its parameters: the layout's rules,
  // then its saved values; from here on a layout change loads that layout's values.
  void DepoisConfigurar();

  // The layout's class and settings for the account's bank; refuses a layout
  // the bank has no row for, or whose class is not loaded.
  struct Escolha {
    QString classe;
    std::unique_ptr<zuli::remessa::TnDestinoRem> destino;
  };
  Escolha CriarDestino(int banco, int layout);
  // The final pCaminhoArquivo for the layout, from today's date and the account.
  QString SetarNomeArquivo();
  int PegarCodigoBancoCaixaConta();
  // What the chosen layout declares the form asks for it.
  const zuli::remessa::FormularioRemessa& Formulario() const;
  // "<class>_L<layout>": the section, and with ".npr" the file, of a layout's values.
  QString NomeSecaoParametros() const;
  QString NomeArquivoParametros() const { return NomeSecaoParametros() + QStringLiteral(".npr"); }
  void CarregarParametrosLayout();
  // What the run hands a layout: the number, its parameters and the chosen account's row.
  zuli::remessa::Corrida CorridaDoLeiaute(int layout);

  // The last run's rows (the report prints them); null before a run.
  TZuliDMRemessa* DadosUltimaRemessa() const;

 private:
  int Layout() const;
  QString Texto(const char* alias) const;
  void Habilitar(const char* alias, bool v);
  // Enabled and required when the layout takes it.
  void Tomar(const char* alias);
  // The layout's list for the parameter, else `proprias`, and (with
  // `proporValor`) its value; true when the items are the layout's.
  bool Oferecer(const char* alias, const zuli::remessa::Opcoes& proprias, bool proporValor = true);
  void ConfigurarCampoDestinoArquivo();
  void ConfiguraComboMulta();
  void ConfigurarParametroAceite();
  void ConfiguraComboJuro();
  void ConfigurarParametroIdentificacaoOcorrencia();
  void ConfiguraComboEmissaoBoleto();
  void ConfigurarFormaNegativacao();
  void ConfigurarComboPostagemTitulos();
  void ConfigurarEspecieTitulo();
  // Proposes the account's next number; `releitura` reads it again, else the
  // number read for the account stands until the next run.
  void ConfigurarNossoNumero(bool releitura = false);
  void ConfigurarProtesto();
  void ConfigurarDiaCobrancaMulta();
  void ConfigurarLayout();
  void ConfigurarVariacao();
  void MostrarRelatorio();
  bool ModoRelatorio() const;
  // The rules of one parameter's change; pLayout's adapt the whole form.
  void Regras(platform::TnpqParamItem& item);
  void AplicarLayout();
  void Reaplicar();
  void Observar(platform::TnpqParamItem& item);

  bool FDeveCarregarParamsLayout = false;
  bool FNaoEhPrimeiraVez = false;
  // The next number read for an account: every parameter a headless run sets
  // applies the rules again, and each would read the account's titles.
  std::optional<std::pair<int, qint64>> FProximoLido;
  bool FCarregando = false;
  // Values set from outside without a change event (a headless run's): they
  // win over the layout's rules and saved values whenever the layout changes.
  QList<QPair<QString, QString>> FExplicitos;
  // The values the layout's saved parameters gave, by alias in capitals.
  QHash<QString, QString> FLembrados;
  // Names each saved value the run goes with, that nobody gave it.
  void DizerValoresLembrados();
  QHash<QString, QString> FUltimoTexto;
  int FEmRegra = 0;
  QString FLayoutAplicado;
  int FLayout = 0;
  std::unique_ptr<TnOrigemRemessa> FOrigem;
  std::unique_ptr<zuli::remessa::TnDestinoRem> FDestino;
  std::unique_ptr<zuli::remessa::TnGerenteRemessa> FGerente;
};
