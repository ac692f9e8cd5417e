#pragma once
// Loads the IBPT approximate-tax rates of services (one semicolon file per
// state, in the federal table's layout) into LEITRANSPSERVICO and
// LEITRANSPSERVICOALIQUOTA. Every file is read and checked first; a refused
// row stops the run naming file, line and field, and nothing is written.
// Then all statements run in one transaction.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <vector>

class TZuliDPAtualizarIndiceIBPTLeiTransp : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  enum TnTipoLocal { loArquivoUnico = 0, loVariosArquivos = 1 };
  enum TnProcessamento { poNaoImportados = 0, poAtualizarQdoExiste = 1 };

  TZuliDPAtualizarIndiceIBPTLeiTransp();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString GetFormClass() const override { return QStringLiteral("TZuliFPAtualizarIndiceIBPTLeiTransp"); }
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;

  // The rate files the parameters name, sorted ignoring case; EnParam when
  // the file or the folder is not there, or holds no rate file.
  QStringList MontarListaArquivos();
  // The two letters at positions 13-14 of the file's name, when they are a state.
  static QString SiglaDoArquivo(const QString& caminho);

  // Statements of the last run, for a caller that checks them.
  int FCountReg = 0;

 private:
  struct Linha {
    qint32 codigo = 0;
    int tipo = 0;
    QString descricao;
    platform::Decimal federal, importado, estadual, municipal;
    QString chave, fonte;
    int numero = 0;  // line of the file
  };
  struct Arquivo {
    QString caminho, sigla;
    QDate inicio, fim;
    QList<Linha> linhas;  // type 1 only
  };
  Arquivo LerArquivoTaxas(const QString& caminho) const;
  void ProcessarArquivo(const Arquivo& arquivo);
  void ListarServicosDuplicados();

  TnTipoLocal FTipoLocal = loArquivoUnico;
  TnProcessamento FProcessamento = poNaoImportados;
  std::vector<platform::TBlockCommand::Comando> FComandos;
  QHash<qint32, QString> FServicos;   // code -> trimmed, lower-cased description
  QStringList FDescricoesCandidatas;  // descriptions that may be shared
  // (code, state, start, end) already taken by this run -> statement index
  QHash<QString, int> FTaxasDaExecucao;
};
