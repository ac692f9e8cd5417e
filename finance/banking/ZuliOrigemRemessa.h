#pragma once
// The source of a remittance run: selects the office's open receivables for the
// chosen cash account, decides each title's bank number (writing new ones back
// to the receivable) and appends one row per title for the bank's layout.
#include "ZuliRemessaDados.h"

#include <platform/dataset.h>
#include <platform/db_massa.h>
#include <platform/msgtree.h>

#include <QSet>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class TnOrigemRemessa : public zuli::remessa::TnOrigemRem {
 public:
  TnOrigemRemessa() = default;

  void SetMsgExibir(bool v) { FMsgExibir = v; }
  void SetMsgLista(platform::MessageList* lista) { FMsgLista = lista; }
  void AdicionarMsgLista(platform::TnTipoMensagem tipo, const QString& texto);

  void Gerar() override;

  // The numeric next free title number of the cash account (1 when none).
  static qint64 ProximoNossoNumero(int caixaConta);

 private:
  bool VerificarDadosFaltantes(QStringList& linhas);
  std::unique_ptr<platform::Dataset> AbrirConsulta();
  QString ConfirmarReemissao(const platform::Dataset& ds);
  QString AtribuirNossoNumero(const platform::Dataset& ds, const QString& base);
  QString Recalcular(const platform::Dataset& ds, const QString& base, const QString& armazenado);
  QString BaseDoTitulo(const platform::Dataset& ds, qint64 contador);
  void ResolverColunas(const platform::Dataset& ds);
  void LerClientes(platform::Dataset& titulos);
  void PreencherRegistro(const platform::Dataset& ds, const std::vector<QVariant>& cliente, const QString& nossoNumero);
  QVariant NumeroEmUso(const QString& documento);
  void NumeroAtribuido(const QString& documento);

  bool FMsgExibir = false;
  platform::MessageList* FMsgLista = nullptr;
  int FCodigoEscrit = 0;
  int FSeqRegLote = 1;
  int FCodigoBanco = 0;
  int FCarteira = 0;
  bool FSicob = false;  // CEF's layout 3: its titles carry the SICOB number
  bool FFiltrarCliente = false;
  int FCodigoCaixaConta = 0;
  QString FEmissaoBoleto;
  QVariant FConvenio;
  int FResposta = -1;
  qint64 FContador = 0;
  // Titles without a boleto, said together under their heading once the run has read them all.
  QStringList FSemBoleto;
  // Titles this run took from another cash account, each said once.
  QStringList FMudados;
  QSet<QString> FCepsAvisados;
  QSet<QString> FNumerados;  // documents this run gave a number
  // The account's numbers from the run's first new one up, with their titles,
  // read once: each new number is checked here, not by a query per title.
  bool FEmUsoLido = false;
  qint64 FEmUsoDesde = 0;
  QMultiHash<qint64, QPair<int, QString>> FEmUso;
  QHash<QPair<int, QString>, qint64> FNumeroDoTitulo;
  // The title's new number, one statement through the client API for the
  // whole run, prepared in the run's transaction (while Gerar runs).
  std::unique_ptr<platform::TnComandoEmMassa> FNumerar;
  // The record's fields and the selection's columns, looked up once per run.
  struct Colunas {
    std::vector<std::pair<int, int>> copiasConta, copiasTitulo, copiasCliente;
    std::vector<std::tuple<int, int, int>> enderecos;
    int numEnderEscrit = 0, numEnderEstab = 0, numEnderCliente = 0;
    int nossoNumero = 0, seqRegLote = 0, descontoConta = 0, codigoCaixaConta = 0, cepCliente = 0;
  };
  Colunas FColunas;
  // The titles' clients, each read once: their columns by code.
  QHash<qint64, std::vector<QVariant>> FClientes;
  // The office and cash account's row, read once per run beside the titles.
  std::unique_ptr<platform::Dataset> FConta;
  int FContaPosta = -1;  // the row of it the record holds (recNo)
};
